// Tristimulus values from spectra: one spectrum of a sampling prepared once, as the columns of
// a file or the pixels of a hyperspectral scene are computed. 1 nm data are read as given,
// 5 nm data go through Sprague's interpolation, uneven data through straight lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "colorimetry/spectrum_tristimulus.h"

namespace xyzwsv {
namespace {

void BM_SpectrumToXyz(benchmark::State& state, double step, bool uneven) {
  std::vector<double> nm;
  std::vector<double> values;
  for (double lambda = 380; lambda <= 780; lambda += step) {
    nm.push_back(uneven && lambda > 380 && lambda < 780 ? lambda + 0.3 * std::sin(lambda) : lambda);
    values.push_back(0.3 + 0.2 * std::sin(lambda / 41));
  }
  SpectrumSampling sampling;
  PrepareSpectrumSampling(nm.data(), nm.size(), sampling);
  SpectrumXyz xyz;
  for (auto _ : state) {
    SpectrumToXyz(sampling, values.data(), SpectrumKind::kReflectance, xyz);
    benchmark::DoNotOptimize(xyz);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_SpectrumToXyz, as_given_1nm, 1.0, false);
BENCHMARK_CAPTURE(BM_SpectrumToXyz, sprague_5nm, 5.0, false);
BENCHMARK_CAPTURE(BM_SpectrumToXyz, linear_uneven_5nm, 5.0, true);

}  // namespace
}  // namespace xyzwsv
