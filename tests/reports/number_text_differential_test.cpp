// FormatFixed, ParseReal and ParseWholeReal against the C library's own conversions, glibc's
// snprintf("%.*f") and strtod in the "C" locale, on random and adversarial values and texts
// (the generators are shared with the soak, bench/soak.sh). The C library is the reference
// the program's number text must equal; where it is not glibc (the Windows build) these
// cases compile out.
#include <gtest/gtest.h>

#include <cstdlib>  // any C library header tells whether it is glibc

#if defined(__GLIBC__)

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "reports/number_text.h"
#include "tests/support/number_text_cases.h"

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

TEST(FormatFixedDifferential, AgreesWithCSnprintfOnRandomValuesAndTies) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  CaseRandom random(kSeed);
  int mismatches = 0;
  for (int i = 0; i < kFormatCases; ++i) {
    const FixedInput input = RandomFixedInput(random);
    const std::string actual = FormatFixed(input.value, input.decimals);
    const std::string expected = ExpectedFixedText(input.value, input.decimals);
    if (actual != expected && ++mismatches <= kMaxReportedMismatches) {
      char value[64];
      std::snprintf(value, sizeof value, "%a", input.value);
      ADD_FAILURE() << "value " << value << " with " << input.decimals << " decimals:\n got "
                    << actual << "\n C  " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
  std::cout << "FormatFixed agreed with snprintf(\"%.*f\") on " << kFormatCases - mismatches
            << " of " << kFormatCases << " cases\n";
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
