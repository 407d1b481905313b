// Entry of the benchmarks: the locus arrays are filled once, as at program start, and the
// two Characterise builds are checked to agree on the whole mix before anything is timed
// (a benchmark of different results would measure nothing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/colour_mix.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/spectral_locus.h"

namespace xyzwsv {
bool CharacterisePlainScan(double X, double Y, double Z, Characterisation& rec);
}

namespace {

bool SameRecord(const xyzwsv::Characterisation& p, const xyzwsv::Characterisation& q) {
  const double a[] = {
      p.x, p.y, p.lambda, p.edgeX, p.edgeY, p.Y,         p.yS,        p.yV,
      p.W, p.S, p.V,      p.pe,    p.pc,    p.oppositeX, p.oppositeY, p.oppositeLambda};
  const double b[] = {
      q.x, q.y, q.lambda, q.edgeX, q.edgeY, q.Y,         q.yS,        q.yV,
      q.W, q.S, q.V,      q.pe,    q.pc,    q.oppositeX, q.oppositeY, q.oppositeLambda};
  return p.ok == q.ok && p.purple == q.purple && p.oppositePurple == q.oppositePurple &&
         p.message == q.message && std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  xyzwsv::LoadSpectralLocus();
  for (const xyzwsv::Tristimulus& c : xyzwsv::RealisticColourMix()) {
    xyzwsv::Characterisation plain{};
    xyzwsv::Characterisation fast{};
    xyzwsv::CharacterisePlainScan(c.X, c.Y, c.Z, plain);
    xyzwsv::Characterise(c.X, c.Y, c.Z, fast);
    if (!SameRecord(plain, fast)) {
      std::fprintf(stderr, "plain and fast search disagree for X=%a Y=%a Z=%a\n", c.X, c.Y, c.Z);
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
