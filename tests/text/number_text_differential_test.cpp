// FormatFixed, ParseReal and ParseWholeReal against the C library's own conversions, glibc's
// snprintf("%.*f") and strtod in the "C" locale, on random and adversarial values and texts
// (the generators are shared with the soak, bench/soak.sh). The C library is the reference
// the program's number text must equal; where it is not glibc (the Windows build) these
// cases compile out.
#include <gtest/gtest.h>

#include <cstdlib>  // any C library header tells whether it is glibc

#if defined(__GLIBC__)

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "tests/support/number_text_cases.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

constexpr std::uint64_t kSeed = 0x5eed'2024'0d0cULL;
constexpr int kFormatCases = 200'000;
constexpr int kParseCases = 200'000;
constexpr int kMaxReportedMismatches = 10;

using testing_support::CaseRandom;
using testing_support::ExpectedFixedText;
using testing_support::FixedInput;
using testing_support::RandomFixedInput;
using testing_support::RandomParseText;
using testing_support::SameReal;
using testing_support::WholeTextByStrtod;

// Counts a text that differs from the C library's and reports the first few of them.
void ReportMismatch(const FixedInput& input, const std::string& actual, const std::string& expected,
                    int& mismatches) {
  if (++mismatches > kMaxReportedMismatches) return;
  char value[64];
  std::snprintf(value, sizeof value, "%a", input.value);
  ADD_FAILURE() << "value " << value << " with " << input.decimals << " decimals:\n got " << actual
                << "\n C  " << expected;
}

TEST(FormatFixedDifferential, AgreesWithCSnprintfOnRandomValuesAndTies) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  CaseRandom random(kSeed);
  int mismatches = 0;
  for (int i = 0; i < kFormatCases; ++i) {
    const FixedInput input = RandomFixedInput(random);
    const std::string actual = FormatFixed(input.value, input.decimals);
    const std::string expected = ExpectedFixedText(input.value, input.decimals);
    if (actual != expected) ReportMismatch(input, actual, expected, mismatches);
  }
  EXPECT_EQ(mismatches, 0);
  std::cout << "FormatFixed agreed with snprintf(\"%.*f\") on " << kFormatCases - mismatches
            << " of " << kFormatCases << " cases\n";
}

// ---------------------------------------------------------------------------------------------
// FormatScientific against snprintf("%.*e")

std::string CScientific(double value, int decimals) {
  char buffer[1100];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
  return std::string(buffer, length);
}

// The count of significant digits of a value's exact decimal expansion.
int SignificantDigits(double value) {
  static char buffer[1400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", 1074, std::fabs(value));
  const std::string fixed(buffer, length);
  const std::size_t first = fixed.find_first_not_of("0.");
  const std::size_t last = fixed.find_last_not_of("0.");
  if (first == std::string::npos) return 1;
  const std::string digits = fixed.substr(first, last - first + 1);
  return static_cast<int>(digits.size() - std::count(digits.begin(), digits.end(), '.'));
}

/*
 * The fixed-point inputs above, and exact ties for the scientific form: a value whose exact
 * expansion has m significant digits ending in 5 lies halfway at m - 2 decimals, such as an
 * odd multiple of 5 below 2^53 or k / 2^n with k odd; also their neighbouring doubles.
 */
FixedInput RandomScientificInput(CaseRandom& random) {
  if (random.OneIn(2)) {
    FixedInput input = RandomFixedInput(random);
    if (input.decimals > 40 && !random.OneIn(8)) input.decimals %= 41;
    return input;
  }
  double value = 0;
  if (random.OneIn(2)) {
    value = static_cast<double>((random.Bits64() >> 14) | 1) * 5;
  } else {
    const std::uint64_t k = (random.Bits64() >> random.Between(11, 60)) | 1;
    value = std::ldexp(static_cast<double>(k), -random.Between(1, 80));
  }
  const int decimals = std::max(0, SignificantDigits(value) - 2);
  if (random.OneIn(4)) value = std::nextafter(value, random.OneIn(2) ? 0.0 : HUGE_VAL);
  return {random.OneIn(2) ? -value : value, decimals};
}

TEST(FormatScientificDifferential, AgreesWithCSnprintfOnRandomValuesAndTies) {
  CaseRandom random(kSeed + 1);
  constexpr int kCases = 50'000;
  int mismatches = 0;
  for (int i = 0; i < kCases; ++i) {
    const FixedInput input = RandomScientificInput(random);
    const std::string actual = FormatScientific(input.value, input.decimals);
    // Non-finite values are written as FormatFixed writes them, not as the C library does.
    const std::string expected =
        std::isfinite(input.value)
            ? CScientific(input.value == 0 ? 0.0 : input.value, input.decimals)
            : ExpectedFixedText(input.value, input.decimals);
    if (actual != expected) ReportMismatch(input, actual, expected, mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

// ---------------------------------------------------------------------------------------------
// ParseReal against strtod

TEST(ParseRealDifferential, AgreesWithCStrtodOnRandomAndAdversarialTexts) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  CaseRandom random(kSeed + 1);
  int mismatches = 0;
  for (int i = 0; i < kParseCases; ++i) {
    const std::string text = RandomParseText(random);
    const double actual = ParseReal(text);
    const double expected = std::strtod(text.c_str(), nullptr);
    const std::optional<double> whole = ParseWholeReal(text);
    const std::optional<double> wholeExpected = WholeTextByStrtod(text);
    const bool wholeSame = whole.has_value() == wholeExpected.has_value() &&
                           (!whole || SameReal(*whole, *wholeExpected));
    if ((!SameReal(actual, expected) || !wholeSame) && ++mismatches <= kMaxReportedMismatches) {
      char values[160];
      std::snprintf(values, sizeof values, "got %a, C %a; whole text: got %a, C %a", actual,
                    expected, whole.value_or(-0.0), wholeExpected.value_or(-0.0));
      ADD_FAILURE() << "\"" << text.substr(0, 200) << (text.size() > 200 ? "..." : "") << "\" ("
                    << text.size() << " bytes): " << values;
    }
  }
  EXPECT_EQ(mismatches, 0);
  std::cout << "ParseReal agreed with strtod on " << kParseCases - mismatches << " of "
            << kParseCases << " texts\n";
}

}  // namespace
}  // namespace xyzwsv

#endif  // defined(__GLIBC__)
