// Number text and the two reports, into an output list that only counts its lines (the
// window's list box and the command line's stream are outside what is measured).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bench/colour_mix.h"
#include "colorimetry/characterisation.h"
#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

struct LineCounter {
  std::size_t lines = 0;
  std::size_t characters = 0;
};

OutputList CountInto(LineCounter& counter) {
  OutputList output;
  output.context = &counter;
  output.append = [](void* context, std::string_view line) {
    auto& c = *static_cast<LineCounter*>(context);
    ++c.lines;
    c.characters += line.size();
  };
  output.clear = [](void* context) { *static_cast<LineCounter*>(context) = LineCounter{}; };
  return output;
}

// The numbers a characterisation report formats: x, y, lambda, W, S, V, yS, yV of the mix,
// each with the decimals the report gives it.
struct NumberToFormat {
  double value;
  int decimals;
};

const std::vector<NumberToFormat>& ReportNumbers() {
  static const std::vector<NumberToFormat> numbers = [] {
    std::vector<NumberToFormat> list;
    Characterisation rec{};
    for (const Tristimulus& c : RealisticColourMix()) {
      Characterise(c.X, c.Y, c.Z, rec);
      for (const NumberToFormat n : {NumberToFormat{rec.x, 5},
                                     {rec.y, 5},
                                     {rec.lambda, 1},
                                     {rec.yS, 3},
                                     {rec.yV, 3},
                                     {rec.W, 4},
                                     {rec.S, 4},
                                     {rec.V, 4},
                                     {c.X, 4}})
        list.push_back(n);
    }
    return list;
  }();
  return numbers;
}

// Field texts as typed or pasted: the X, Y, Z of the mix with a point or a decimal comma,
// with blanks, and a few words.
const std::vector<std::string>& FieldTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> list;
    for (const Tristimulus& c : RealisticColourMix()) {
      list.push_back(FormatFixed(c.X, 4));
      std::string padded = " ";  // built by appending: GCC 12 misreads " " + string as overlap
      padded += ReplaceAll(FormatFixed(c.Y, 4), ".", ",");
      padded += ' ';
      list.push_back(padded);
      list.push_back(FormatFixed(c.Z, 6));
    }
    for (const char* word : {"", "abc", "1e3", "-Infinity", "NaN", "0x1.8p1"}) list.push_back(word);
    return list;
  }();
  return texts;
}

void BM_FormatFixed(benchmark::State& state) {
  const std::vector<NumberToFormat>& numbers = ReportNumbers();
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFixed(numbers[k].value, numbers[k].decimals));
    if (++k == numbers.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixed);

void BM_ParseReal(benchmark::State& state) {
  const std::vector<std::string>& texts = FieldTexts();
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseReal(texts[k]));
    if (++k == texts.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseReal);

void BM_ReadNumberField(benchmark::State& state) {
  const std::vector<std::string>& texts = FieldTexts();
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadNumberField(texts[k]));
    if (++k == texts.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadNumberField);

// "Berechnen" on the window's preset input and on the mix, as three field texts.
void BM_ShowCharacterisation(benchmark::State& state) {
  const std::vector<Tristimulus> mix = RealisticColourMix();
  std::vector<std::string> fields;
  fields.push_back("55.0609");
  fields.push_back("84.1342");
  fields.push_back("8.3757");
  for (const Tristimulus& c : mix) {
    fields.push_back(FormatFixed(c.X, 4));
    fields.push_back(FormatFixed(c.Y, 4));
    fields.push_back(FormatFixed(c.Z, 4));
  }
  LineCounter counter;
  OutputList output = CountInto(counter);
  std::size_t k = 0;
  for (auto _ : state) {
    ShowCharacterisation(output, fields[k], fields[k + 1], fields[k + 2]);
    k += 3;
    if (k == fields.size()) k = 0;
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShowCharacterisation);

// "Test Tab. I/II": the three reference tables in full.
void BM_RunReferenceTests(benchmark::State& state) {
  LineCounter counter;
  OutputList output = CountInto(counter);
  for (auto _ : state) RunReferenceTests(output);
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunReferenceTests);

}  // namespace
}  // namespace xyzwsv
