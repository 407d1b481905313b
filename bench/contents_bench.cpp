// The way back and the pictures: a designation to X, Y, Z (as Python will run it over whole
// arrays), X, Y, Z to a screen colour (per pixel of a picture), and a hue page's layout.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/colour_mix.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/contents_colour.h"
#include "diagram/display_colour.h"
#include "diagram/hue_page.h"

namespace xyzwsv {
namespace {

struct Designation {
  double lambda, W, S;
};

// The designations of the chromatic colours of the mix, so the way back sees the same hues.
const std::vector<Designation>& MixDesignations() {
  static const std::vector<Designation> designations = [] {
    std::vector<Designation> list;
    Characterisation rec;
    for (const Tristimulus& c : RealisticColourMix()) {
      if (Characterise(c.X, c.Y, c.Z, rec) && rec.outcome == Outcome::kNone) {
        list.push_back({rec.lambda, rec.W, rec.S});
      }
    }
    return list;
  }();
  return designations;
}

void BM_ColourFromContents(benchmark::State& state) {
  const std::vector<Designation>& designations = MixDesignations();
  ContentsColour colour;
  std::size_t i = 0;
  for (auto _ : state) {
    const Designation& d = designations[i];
    benchmark::DoNotOptimize(ColourFromContents(d.lambda, d.W, d.S, colour));
    benchmark::DoNotOptimize(colour.X);
    if (++i == designations.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourFromContents);

void BM_ScreenColourOf(benchmark::State& state) {
  const std::vector<Tristimulus>& mix = RealisticColourMix();
  std::size_t i = 0;
  for (auto _ : state) {
    const Tristimulus& c = mix[i];
    benchmark::DoNotOptimize(ScreenColourOf(c.X, c.Y, c.Z));
    if (++i == mix.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScreenColourOf);

void BM_LayOutHuePage(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(LayOutHuePage(580, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LayOutHuePage)->Arg(10)->Arg(50);

}  // namespace
}  // namespace xyzwsv
