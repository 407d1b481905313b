// The batch rows' number text: WriteShortestNumber beside std::to_chars, which writes the
// same bytes, on the numbers a batch row holds (X, Y, Z and the record of every colour of the
// mix, NaNs left out: the row writes those as "nan" without either).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "bench/colour_mix.h"
#include "colorimetry/characterisation.h"
#include "text/shortest_number.h"

namespace xyzwsv {
namespace {

const std::vector<double>& RowNumbers() {
  static const std::vector<double> numbers = [] {
    std::vector<double> list;
    Characterisation rec{};
    for (const Tristimulus& c : RealisticColourMix()) {
      Characterise(c.X, c.Y, c.Z, rec);
      for (const double value : {c.X, c.Y, c.Z, rec.x, rec.y, rec.lambda, rec.edgeX, rec.edgeY,
                                 rec.yS, rec.yV, rec.W, rec.S, rec.V, rec.pe, rec.pc, rec.alpha}) {
        if (!std::isnan(value)) list.push_back(value);
      }
    }
    return list;
  }();
  return numbers;
}

void BM_WriteShortestNumber(benchmark::State& state) {
  const std::vector<double>& numbers = RowNumbers();
  char text[kShortestNumberRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteShortestNumber(text, numbers[i]));
    benchmark::ClobberMemory();
    if (++i == numbers.size()) i = 0;
  }
}
BENCHMARK(BM_WriteShortestNumber);

void BM_ToChars(benchmark::State& state) {
  const std::vector<double>& numbers = RowNumbers();
  char text[kShortestNumberRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, numbers[i]).ptr);
    benchmark::ClobberMemory();
    if (++i == numbers.size()) i = 0;
  }
}
BENCHMARK(BM_ToChars);

}  // namespace
}  // namespace xyzwsv
