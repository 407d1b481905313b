// Number text: fixed-point output, column padding, and reading the input fields.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "text/number_text.h"
#include "text/utf8_text.h"

namespace xyzwsv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Same real: identical bits (so -0 differs from 0), or both NaN with the same sign.
::testing::AssertionResult SameReal(double actual, double expected) {
  const bool same = (std::isnan(actual) && std::isnan(expected))
                        ? std::signbit(actual) == std::signbit(expected)
                        : Bits(actual) == Bits(expected);
  if (same) return ::testing::AssertionSuccess();
  char text[128];
  std::snprintf(text, sizeof text, "got %a, expected %a", actual, expected);
  return ::testing::AssertionFailure() << text;
}

// ---------------------------------------------------------------------------------------------
// FormatFixed

struct FixedCase {
  double value;
  int decimals;
  std::string expected;
};

TEST(FormatFixed, RoundsTheExactValueTiesToEvenAndSpellsNonFiniteValues) {
  const FixedCase cases[] = {
      {-0.0, 4, "0.0000"},  // an exact zero prints unsigned
      {0.0, 0, "0"},
      {-0.00001, 4, "-0.0000"},  // a negative value rounded to zero keeps its sign
      {-0.5, 0, "-0"},
      {0.125, 2, "0.12"},  // exact ties go to the even digit
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {0.5, 0, "0"},
      {-2.5, 0, "-2"},
      {1.005, 2, "1.00"},  // the double nearest 1.005 lies below the tie
      {561.1, 0, "561"},   // no point without decimals
      {561.1, 1, "561.1"},
      {0.1, 20, "0.10000000000000000555"},  // the exact binary value, not the shortest text
      {1e21, 0, "1000000000000000000000"},
      {-1234.56789, 3, "-1234.568"},
      {kInf, 2, "+Infinity"},
      {-kInf, 2, "-Infinity"},
      {kNaN, 3, "NaN"},
      {-kNaN, 3, "NaN"},
      {std::nan("0x1234"), 0, "NaN"},
      {kInf, -7, "+Infinity"},
      {1.5, -3, "2"},  // negative decimals count as 0
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected)
        << "value " << c.value << " with " << c.decimals << " decimals";
  }
}

TEST(FormatFixed, LimitsDecimalsTo512) {
  EXPECT_EQ(FormatFixed(1.5, 600), "1.5" + std::string(511, '0'));
  EXPECT_EQ(FormatFixed(1.5, 512), FormatFixed(1.5, 600));
  EXPECT_EQ(FormatFixed(1.5, std::numeric_limits<int>::max()), FormatFixed(1.5, 512));
  EXPECT_EQ(FormatFixed(1.5, std::numeric_limits<int>::min()), "2");
}

TEST(FormatFixed, WritesTheLongestTextsInFull) {
  // Sign, the 309 integer digits of the largest double, the point and 512 decimals.
  const std::string largest = FormatFixed(-DBL_MAX, 512);
  EXPECT_EQ(largest.size(), 823u);
  EXPECT_EQ(largest.substr(0, 21), "-17976931348623157081");
  EXPECT_EQ(largest.substr(310, 1), ".");
  EXPECT_EQ(largest.substr(311), std::string(512, '0'));

  // 2^-1074 = 4.9406564584124654...e-324: 323 zeros after the point, then its digits.
  const std::string smallest = FormatFixed(kMinSubnormal, 512);
  EXPECT_EQ(smallest.size(), 514u);
  EXPECT_EQ(smallest.substr(0, 2), "0.");
  EXPECT_EQ(smallest.substr(2, 323), std::string(323, '0'));
  EXPECT_EQ(smallest.substr(325, 17), "49406564584124654");
  EXPECT_EQ(FormatFixed(-kMinSubnormal, 323), "-0." + std::string(323, '0'));
  EXPECT_EQ(FormatFixed(kMinSubnormal, 322), "0." + std::string(322, '0'));
}

// ---------------------------------------------------------------------------------------------
// PadLeft, TrimSpaces, ReplaceAll

struct PadCase {
  std::string_view text;
  int width;
  std::string_view expected;
};

TEST(FormatScientific, RoundsTiesToEvenAndWritesAtLeastTwoExponentDigits) {
  const struct {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {1e300, 4, "1.0000e+300"},
      {-2.5e8, 4, "-2.5000e+08"},
      {125, 1, "1.2e+02"},  // a tie: to the even digit
      {135, 1, "1.4e+02"},
      {0.000123456, 2, "1.23e-04"},
      {5e-324, 3, "4.941e-324"},
      {9.9999, 2, "1.00e+01"},  // the carry moves into the exponent
      {0.0, 4, "0.0000e+00"},
      {-0.0, 1, "0.0e+00"},  // an exact zero unsigned, as FormatFixed writes it
      {12345, -3, "1e+04"},
      {std::numeric_limits<double>::quiet_NaN(), 4, "NaN"},
      {-std::numeric_limits<double>::infinity(), 4, "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific(c.value, c.decimals), c.expected) << c.value;
  }
  EXPECT_EQ(FormatScientific(1.0, 10'000).size(), std::string("1.").size() + 512 + 4);
}

TEST(Utf8CharacterCount, CountsCodePointsAndEachStrayByteOnce) {
  EXPECT_EQ(Utf8CharacterCount(""), 0u);
  EXPECT_EQ(Utf8CharacterCount("Gegenwellenlänge"), 16u);
  EXPECT_EQ(Utf8CharacterCount("\u03BB = 2°"), 6u);
  EXPECT_EQ(Utf8CharacterCount("a\xFF\xC3"), 3u);  // a byte outside UTF-8, a cut sequence
}

TEST(PadLeft, RightAlignsInExactlyTheWidthAndCutsOnTheRight) {
  const PadCase cases[] = {
      {"561", 8, "     561"}, {"-", 9, "        -"}, {"123456789", 8, "12345678"},
      {"abc", 3, "abc"},      {"", 3, "   "},        {"abc", 0, ""},
      {"abc", -5, ""},        {"", -1, ""},
  };
  for (const PadCase& c : cases) {
    EXPECT_EQ(PadLeft(c.text, c.width), c.expected) << '"' << c.text << "\" in width " << c.width;
  }
}

// Widths count characters (code points) of the UTF-8 text; bytes that do not form a character
// count one per maximal ill-formed subsequence, and no character is ever cut in two.
TEST(PadLeft, CountsCharactersNotBytes) {
  const PadCase cases[] = {
      {"Weiß", 6, "  Weiß"},
      {"größte", 3, "grö"},
      {"\xE2\x82\xAC", 2, " \xE2\x82\xAC"},          // the euro sign, one character
      {"\xF0\x9F\x98\x80", 2, " \xF0\x9F\x98\x80"},  // one code point above the BMP
      {"\xE2\x82\x41", 3, " \xE2\x82\x41"},          // truncated sequence, then A
      {"\xFF\xFE", 3, " \xFF\xFE"},                  // bytes that never occur in UTF-8
      {"\x80\x80", 1, "\x80"},                       // stray continuation bytes
      {"\xED\xA0\x80", 2, "\xED\xA0"},               // an encoded surrogate is ill-formed
      {"\xC0\xAF\x78", 2, "\xC0\xAF"},               // an overlong form is ill-formed
      {"\xC3", 1, "\xC3"},                           // lead byte at the very end
  };
  for (const PadCase& c : cases) {
    EXPECT_EQ(PadLeft(c.text, c.width), c.expected) << "width " << c.width;
  }
}

TEST(TrimSpaces, RemovesOnlyBlanksAtBothEnds) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\t5", "\t5"},  {"   ", ""},
      {"", ""},        {"  1 5  ", "1 5"},
      {"\n5 ", "\n5"}, {"\xC2\xA0\x35 ", "\xC2\xA0\x35"},  // a no-break space is not a blank
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TrimSpaces(text), expected) << '"' << text << '"';
  }
}

TEST(TrimBlanks, RemovesSpacesAndTabsAtBothEnds) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\t5 \t", "5"}, {" \t ", ""}, {"", ""}, {"\t1 5\t", "1 5"}, {"\n5\v", "\n5\v"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TrimBlanks(text), expected) << '"' << text << '"';
  }
}

struct ReplaceCase {
  std::string_view text, find, replacement, expected;
};

TEST(ReplaceAll, ReplacesNonOverlappingMatchesLeftToRight) {
  const ReplaceCase cases[] = {
      {"aaa", "aa", "b", "ba"},
      {"", ",", ".", ""},
      {"1,5", "", ".", "1,5"},
      {"1,5,6,", ",", ".", "1.5.6."},
      {"abab", "ab", "abab", "abababab"},  // a replacement is never searched again
      {"x", "xy", "z", "x"},
      {"aAa", "a", "_", "_A_"},  // letter case counts
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected)
        << '"' << c.text << "\" find \"" << c.find << "\" by \"" << c.replacement << '"';
  }
}

// ---------------------------------------------------------------------------------------------
// ParseReal and ReadNumberField

struct ReadCase {
  std::string_view text;
  double expected;
};

TEST(ReadNumberField, ReadsPointOrCommaAndZeroWhenThereIsNoNumber) {
  const ReadCase cases[] = {
      {"", 0.0},
      {"     ", 0.0},
      {"  55,0609  ", 55.0609},
      {"55.0609", 55.0609},
      {"1.234,5", 1.234},  // becomes 1.234.5, read up to the second point
      {"1,5e2", 150.0},
      {"abc", 0.0},
      {"nichts", 0.0},
      {"nan", kNaN},
      {"NAN", kNaN},
      {"NaN", kNaN},
      {"-infinity", -kInf},
      {"-INFINITY", -kInf},
      {"-InFiNiTy", -kInf},
      {"+Infinity", kInf},
      {"-Infinity", -kInf},
      {" -0 ", -0.0},
      {"\t5", 5.0},  // a tab is not trimmed, but the C conversion skips it
  };
  for (const ReadCase& c : cases) {
    EXPECT_TRUE(SameReal(ReadNumberField(c.text), c.expected)) << '"' << c.text << '"';
  }
}

// The page's fields are scanned once for the value and for whether it was the whole text:
// both must be what the two readings on their own give.
TEST(ReadWholeNumberField, AgreesWithReadNumberFieldAndParseWholeReal) {
  const std::string_view texts[] = {
      "",          "   ",     "3o",      "10,20,30 11,21,29",
      "5 kg",      "1.234,5", "abc",     "  7,25  ",
      "-Infinity", "1e-3",    "\t5",     "5\t",
      " \t5\t ",   "\n5",     "5\n",     "\v",
      "-",         "nan(x)",  "1e99999", "0x10",
      ",5",        "+,5e1",
  };
  for (const std::string_view text : texts) {
    const FieldValue read = ReadWholeNumberField(text);
    EXPECT_TRUE(SameReal(read.value, ReadNumberField(text))) << '"' << text << '"';
    EXPECT_EQ(read.whole, ParseWholeReal(ReplaceAll(TrimSpaces(text), ",", ".")).has_value())
        << '"' << text << '"';
  }
}

TEST(ParseReal, ReadsTheLongestCNumberPrefix) {
  const ReadCase cases[] = {
      {"", 0.0},
      {" \t\n\v\f\r42", 42.0},
      {"+7", 7.0},
      {"- 7", 0.0},  // no blank between sign and digits
      {"1,5", 1.0},  // the comma is only turned into a point for input fields
      {".5", 0.5},
      {"5.", 5.0},
      {".", 0.0},
      {"-", 0.0},  // without a number, no sign either
      {"-x", 0.0},
      {"+.e1", 0.0},
      {"-0", -0.0},
      {"1e", 1.0},  // an exponent needs a digit
      {"1e+", 1.0},
      {"1E-2x", 0.01},
      {"2e3.5", 2000.0},
      {"0x1A", 26.0},
      {"0X1a.8P1", 53.0},
      {"0x.8", 0.5},
      {"0x1p", 1.0},
      {"0x1p-2", 0.25},
      {"0x", 0.0},  // the 0 before the x
      {"-0xg", -0.0},
      {"0x.p1", 0.0},
      {"inf", kInf},
      {"-iNf", -kInf},
      {"infinit", kInf},
      {"in", 0.0},
      {"nan(abc_12)", kNaN},
      {"-nan(", -kNaN},
      {"+nan", kNaN},
      {"na", 0.0},
      {"1.7976931348623157e308", DBL_MAX},
      {"1.7976931348623159e308", kInf},  // rounds beyond the largest double
      {"-1e400", -kInf},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"4.9e-324", kMinSubnormal},
      {"2.4703282292062327e-324", 0.0},  // just below half the smallest subnormal
      {"2.4703282292062328e-324", kMinSubnormal},
      {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
      {"0x1.fffffffffffff8p1023", kInf},
      {"0x1p-1075", 0.0},  // an exact tie with zero goes to the even zero
      {"0x1.8p-1075", kMinSubnormal},
      {"0x1p-1074", kMinSubnormal},
      {"9007199254740993", 9007199254740992.0},  // 2^53 + 1: tie to even
      {"0.1", 0.1},
  };
  for (const ReadCase& c : cases) {
    EXPECT_TRUE(SameReal(ParseReal(c.text), c.expected)) << '"' << c.text << '"';
  }
}

TEST(ParseWholeReal, TakesOnlyATextThatIsOneNumberAsAWhole) {
  const ReadCase numbers[] = {
      {"5", 5.0},      {" \t-0 \t", -0.0},    {"+1E2", 100.0},     {".5", 0.5},
      {"5.", 5.0},     {"0x1p-2", 0.25},      {"1e-400", 0.0},     {"-1e400", -kInf},
      {"inf", kInf},   {"-Infinity", -kInf},  {"+Infinity", kInf}, {"NaN", kNaN},
      {"-nan", -kNaN}, {"nan(abc_12)", kNaN}, {"nan()", kNaN},     {"1e99999999999999999999", kInf},
  };
  for (const ReadCase& c : numbers) {
    const std::optional<double> read = ParseWholeReal(c.text);
    ASSERT_TRUE(read.has_value()) << '"' << c.text << '"';
    EXPECT_TRUE(SameReal(*read, c.expected)) << '"' << c.text << '"';
  }
  const std::string notNumbers[] = {
      "",
      "   ",
      "foo",
      "5 kg",
      "12abc",
      "1e5e5",
      "1.234.5",
      "1,5",
      "- 7",
      "-",
      ".",
      "1e",
      "1e+",
      "0x",
      "0xg",
      "infinit",
      "nan(",
      "nan(a",
      "nan(a b)",
      "in",
      "\n5",
      "5\n",
      "\v5",
      "5 5",
      "+-5",
      "0x1p",
      "\xC2\xA0"
      "5",
  };
  for (const std::string& text : notNumbers) {
    EXPECT_FALSE(ParseWholeReal(text).has_value()) << '"' << text << '"';
  }
}

// ---------------------------------------------------------------------------------------------
// Bad input: whatever the text, the conversions end, in linear time, with the value the rules
// give (0 when there is no number).

struct LongReadCase {
  std::string text;
  double expected;
};

// The pieces one after the other.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

TEST(NumberTextBadInput, MillionCharacterTextsReadAsTheRulesSay) {
  constexpr std::size_t kMillion = 1'000'000;
  const std::string zeros(kMillion, '0');
  const std::string nines(kMillion, '9');
  const LongReadCase cases[] = {
      {std::string(kMillion, ' '), 0.0},
      {Joined({std::string(kMillion, ' '), "5"}), 5.0},
      {Joined({"1", zeros}), kInf},
      {Joined({"0.", zeros, "1"}), 0.0},
      {Joined({"-0.", zeros, "1"}), -0.0},
      {Joined({"0.", nines}), 1.0},
      {Joined({"1.", zeros, "1"}), 1.0},
      {Joined({zeros, "1e-5"}), 1e-5},
      {Joined({"1e", nines}), kInf},
      {Joined({"1e-", nines}), 0.0},
      {Joined({"0e", nines}), 0.0},
      {Joined({"1e", zeros, "5"}), 1e5},
      {Joined({"0x", std::string(kMillion, 'f')}), kInf},
      {Joined({"0x0.", zeros, "1"}), 0.0},
      {Joined({"0x1p-", nines}), 0.0},
      {std::string(kMillion, ','), 0.0},  // a million points after the comma step
      {std::string(kMillion, '\x01'), 0.0},
      {Joined({"5", std::string(kMillion, '\x7f')}), 5.0},
      {std::string(kMillion, '\xff'), 0.0},
      {Joined({"nan(", std::string(kMillion, 'a')}), kNaN},
  };
  for (const LongReadCase& c : cases) {
    EXPECT_TRUE(SameReal(ReadNumberField(c.text), c.expected))
        << "text of " << c.text.size() << " bytes beginning \"" << c.text.substr(0, 12) << '"';
  }
}

TEST(NumberTextBadInput, ControlCharactersAndInvalidUtf8) {
  const ReadCase cases[] = {
      {std::string_view("\x00\x35", 2), 0.0},  // NUL is not white space
      {std::string_view("5\x00\x36", 3), 5.0},
      {"\x1b[31m5", 0.0},
      {"\xC3", 0.0},
      {"5\xC3\xA4", 5.0},
      {"\xEF\xBC\x95", 0.0},  // a full-width digit five is not a digit
      {"\xC2\xA0\x35", 0.0},  // nor is a no-break space white space
  };
  for (const ReadCase& c : cases) {
    EXPECT_TRUE(SameReal(ReadNumberField(c.text), c.expected))
        << "text of " << c.text.size() << " bytes";
  }

  const std::string invalid(1'000'000, '\xff');
  EXPECT_EQ(PadLeft(invalid, 10), std::string(10, '\xff'));
  EXPECT_EQ(PadLeft(invalid, 1'000'005), std::string(5, ' ') + invalid);
  std::string continuations(1'000'000, '\x80');
  EXPECT_EQ(PadLeft(continuations, 3), "\x80\x80\x80");
  EXPECT_EQ(TrimSpaces(Joined({" ", invalid, " "})), invalid);
  EXPECT_EQ(ReplaceAll(invalid, "\xff", "."), std::string(1'000'000, '.'));
  EXPECT_EQ(ReplaceAll(std::string(1'000'000, 'a'), "aa", "b"), std::string(500'000, 'b'));
}

}  // namespace
}  // namespace xyzwsv
