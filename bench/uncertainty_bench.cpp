// The uncertainty of a colour beside its characterisation: the linear method (one
// characterisation and its closed-form sensitivities) per colour, and Monte Carlo trials per
// second, each on the realistic colour mix.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/colour_mix.h"
#include "bench/uncertainty_requests.h"
#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {
namespace {

void BM_UncertaintyLinear(benchmark::State& state) {
  const std::vector<Tristimulus> mix = RealisticColourMix();
  std::size_t k = 0;
  ColourUncertainty result;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PropagateUncertainty(
        BenchUncertaintyRequest(mix[k], UncertaintyMethod::kLinear, 0), result));
    benchmark::DoNotOptimize(result);
    if (++k == mix.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// Items: trials. 10^4 trials of one colour per iteration, the statistics included.
void BM_UncertaintyMonteCarloTrials(benchmark::State& state) {
  constexpr std::uint64_t kTrials = 10000;
  const std::vector<Tristimulus> mix = RealisticColourMix();
  std::size_t k = 0;
  ColourUncertainty result;
  for (auto _ : state) {
    UncertaintyRequest request =
        BenchUncertaintyRequest(mix[k], UncertaintyMethod::kMonteCarlo, kTrials);
    request.stream.row = k;
    benchmark::DoNotOptimize(PropagateUncertainty(request, result));
    benchmark::DoNotOptimize(result);
    if (++k == mix.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTrials));
}

BENCHMARK(BM_UncertaintyLinear);
BENCHMARK(BM_UncertaintyMonteCarloTrials)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace xyzwsv
