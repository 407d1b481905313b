// The colorimetric core, each search-dependent operation twice: with the plain scan (the
// segment-by-segment reference) and with the product's search, on the same colour mix.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/colour_mix.h"
#include "colorimetry/boundary_hit.h"
#include "colorimetry/boundary_hit_plain.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/white_point.h"

namespace xyzwsv {

// Compiled from the product's sources with the plain scan (see bench/CMakeLists.txt).
double FullColourLuminancePlainScan(double a, double b, BoundaryHit* hit1, BoundaryHit* hit2);
bool CharacterisePlainScan(double X, double Y, double Z, Characterisation& rec);

namespace {

using SearchFunction = bool (*)(double, double, BoundaryHit&);
using LuminanceFunction = double (*)(double, double, BoundaryHit*, BoundaryHit*);
using CharacteriseFunction = bool (*)(double, double, double, Characterisation&);

struct Direction {
  double a, b;
};

// The hue directions of the chromatic colours of the mix, as Characterise passes them on.
const std::vector<Direction>& HueDirections() {
  static const std::vector<Direction> directions = [] {
    std::vector<Direction> list;
    for (const Tristimulus& c : RealisticColourMix()) {
      const double s = (c.X + c.Y) + c.Z;
      list.push_back({c.X / s - kWhiteE, c.Y / s - kWhiteE});
    }
    return list;
  }();
  return directions;
}

const std::vector<Tristimulus>& Mix() {
  static const std::vector<Tristimulus> mix = RealisticColourMix();
  return mix;
}

void BM_FindBoundaryHit(benchmark::State& state, SearchFunction search) {
  const std::vector<Direction>& directions = HueDirections();
  std::size_t k = 0;
  for (auto _ : state) {
    const Direction& d = directions[k];
    BoundaryHit hit{};
    benchmark::DoNotOptimize(search(d.a, d.b, hit));
    benchmark::DoNotOptimize(hit);
    if (++k == directions.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FullColourLuminance(benchmark::State& state, LuminanceFunction luminance) {
  const std::vector<Direction>& directions = HueDirections();
  std::size_t k = 0;
  for (auto _ : state) {
    const Direction& d = directions[k];
    BoundaryHit hit1{};
    BoundaryHit hit2{};
    benchmark::DoNotOptimize(luminance(d.a, d.b, &hit1, &hit2));
    benchmark::DoNotOptimize(hit1);
    benchmark::DoNotOptimize(hit2);
    if (++k == directions.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Characterise(benchmark::State& state, CharacteriseFunction characterise) {
  const std::vector<Tristimulus>& mix = Mix();
  Characterisation rec{};
  std::size_t k = 0;
  for (auto _ : state) {
    const Tristimulus& c = mix[k];
    benchmark::DoNotOptimize(characterise(c.X, c.Y, c.Z, rec));
    benchmark::DoNotOptimize(rec);
    if (++k == mix.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// The same mix against another white point and observer: the same search on a table built for
// them, so its speed should be E's (goal: within 10 %).
void BM_CharacteriseAgainst(benchmark::State& state, const char* white, Observer observer) {
  ColourReference ref;
  MakeColourReference(observer, white, ref);
  const std::vector<Tristimulus>& mix = Mix();
  Characterisation rec{};
  std::size_t k = 0;
  for (auto _ : state) {
    const Tristimulus& c = mix[k];
    benchmark::DoNotOptimize(Characterise(c.X, c.Y, c.Z, ref, rec));
    benchmark::DoNotOptimize(rec);
    if (++k == mix.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_CharacteriseAgainst, E_2deg, "E", Observer::kTwoDegree);
BENCHMARK_CAPTURE(BM_CharacteriseAgainst, D65_2deg, "D65", Observer::kTwoDegree);
BENCHMARK_CAPTURE(BM_CharacteriseAgainst, D65_10deg, "D65", Observer::kTenDegree);
BENCHMARK_CAPTURE(BM_FindBoundaryHit, plain_scan, &FindBoundaryHitPlain);
BENCHMARK_CAPTURE(BM_FindBoundaryHit, fast, &FindBoundaryHit);
BENCHMARK_CAPTURE(BM_FullColourLuminance, plain_scan, &FullColourLuminancePlainScan);
BENCHMARK_CAPTURE(BM_FullColourLuminance, fast, &FullColourLuminance);
BENCHMARK_CAPTURE(BM_Characterise, plain_scan, &CharacterisePlainScan);
BENCHMARK_CAPTURE(BM_Characterise, fast, &Characterise);

}  // namespace
}  // namespace xyzwsv
