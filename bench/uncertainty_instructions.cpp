// A fixed amount of work for callgrind, whose instruction counts do not depend on the load of
// a shared machine: MODE characterise (Characterise on each colour of the mix), linear (the
// linear method on each, as BM_UncertaintyLinear) or montecarlo (10^4 trials of each of ten
// colours, as BM_UncertaintyMonteCarloTrials). Only MeasuredWork is counted:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredWork*'
//       build/bench/bench/xyzwsv-uncertainty-instructions MODE
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/colour_mix.h"
#include "bench/uncertainty_requests.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/spectral_locus.h"

namespace {

constexpr std::uint64_t kTrials = 10000;
constexpr std::size_t kMonteCarloColours = 10;

// The items done: colours, or trials for montecarlo; 0 for an unknown mode.
__attribute__((noinline)) std::size_t MeasuredWork(const char* mode,
                                                   const std::vector<xyzwsv::Tristimulus>& mix) {
  using namespace xyzwsv;
  if (std::strcmp(mode, "characterise") == 0) {
    for (const Tristimulus& c : mix) {
      Characterisation rec;
      Characterise(c.X, c.Y, c.Z, rec);
    }
    return mix.size();
  }
  if (std::strcmp(mode, "linear") == 0) {
    for (const Tristimulus& c : mix) {
      ColourUncertainty result;
      PropagateUncertainty(BenchUncertaintyRequest(c, UncertaintyMethod::kLinear, 0), result);
    }
    return mix.size();
  }
  if (std::strcmp(mode, "montecarlo") == 0) {
    const std::size_t spacing = mix.size() / kMonteCarloColours;
    for (std::size_t k = 0; k < kMonteCarloColours; ++k) {
      UncertaintyRequest request =
          BenchUncertaintyRequest(mix[k * spacing], UncertaintyMethod::kMonteCarlo, kTrials);
      request.stream.row = k;
      ColourUncertainty result;
      PropagateUncertainty(request, result);
    }
    return kMonteCarloColours * kTrials;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xyzwsv-uncertainty-instructions characterise|linear|montecarlo\n");
    return 2;
  }
  xyzwsv::LoadSpectralLocus();
  const std::size_t items = MeasuredWork(argv[1], xyzwsv::RealisticColourMix());
  if (items == 0) {
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
  }
  std::printf("%zu items\n", items);
  return 0;
}
