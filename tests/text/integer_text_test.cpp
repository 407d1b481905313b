// Whole numbers as text: the counts of the command line (--threads N, band numbers).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/integer_text.h"

namespace xyzwsv {
namespace {

TEST(ParseCount, TakesDigitsFromOneToTheLimitAndNothingElse) {
  struct Case {
    std::string text;
    int max;
    std::optional<int> count;
  };
  const std::string thousandDigits(1000, '9');
  const Case cases[] = {
      {"1", 256, 1},
      {"256", 256, 256},
      {"007", 256, 7},  // leading zeros are still the number
      {"100000", 100000, 100000},
      {"2147483647", 2147483647, 2147483647},  // the whole int range as a limit
      {"0", 256, std::nullopt},
      {"000", 256, std::nullopt},
      {"257", 256, std::nullopt},
      {"100001", 100000, std::nullopt},
      {"2147483648", 2147483647, std::nullopt},  // one past int: refused, not wrapped
      {thousandDigits, 256, std::nullopt},       // too long to fit any integer type
      {"", 256, std::nullopt},
      {"+3", 256, std::nullopt},
      {"-3", 256, std::nullopt},
      {" 3", 256, std::nullopt},
      {"3 ", 256, std::nullopt},
      {"3x", 256, std::nullopt},
      {"3.0", 256, std::nullopt},
      {"1e2", 256, std::nullopt},
      {"\xD9\xA3", 256, std::nullopt},  // an Arabic-Indic digit three: not an ASCII digit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCount(c.text, c.max), c.count) << '"' << c.text << "\" up to " << c.max;
  }
}

}  // namespace
}  // namespace xyzwsv
