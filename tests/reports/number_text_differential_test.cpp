// FormatFixed and ParseReal against the C library's own conversions, glibc's snprintf("%.*f")
// and strtod in the "C" locale, on random and adversarial values and texts. The C library is
// the reference the program's number text must equal; where it is not glibc (the Windows
// build) these cases compile out.
#include <gtest/gtest.h>

#include <cstdlib>  // any C library header tells whether it is glibc

#if defined(__GLIBC__)

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

#include "reports/number_text.h"

namespace xyzwsv {
namespace {

constexpr std::uint64_t kSeed = 0x5eed'2024'0d0cULL;
constexpr int kFormatCases = 200'000;
constexpr int kParseCases = 200'000;
constexpr int kMaxReportedMismatches = 10;

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Bits64() { return engine_(); }
  // Uniform in [low, high].
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool OneIn(int n) { return Between(1, n) == 1; }
  template <std::size_t N>
  char Pick(const char (&chars)[N]) {
    return chars[Between(0, N - 2)];
  }

 private:
  std::mt19937_64 engine_;
};

// ---------------------------------------------------------------------------------------------
// FormatFixed against snprintf("%.*f")

std::string CFixed(double value, int decimals) {
  char buffer[1100];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return std::string(buffer, length);
}

struct FixedInput {
  double value;
  int decimals;
};

double RandomSign(Random& random, double magnitude) {
  return random.OneIn(2) ? -magnitude : magnitude;
}

/*
 * Values and decimals that put the rounding to work:
 * - any finite bit pattern, with decimals that reach into its digits;
 * - subnormals, whose digits begin only after 323 zeros;
 * - exact ties k / 2^n (k odd): such a value has exactly n decimals, the last one a 5, so at
 *   n - 1 decimals it lies halfway between two results; also their neighbouring doubles;
 * - values of the size the program prints, with 0 to 6 decimals.
 */
FixedInput RandomFixedInput(Random& random) {
  switch (random.Between(0, 5)) {
    case 0: {  // any finite double
      double value;
      do value = FromBits(random.Bits64());
      while (!std::isfinite(value));
      return {value, random.OneIn(4) ? random.Between(0, 512) : random.Between(0, 40)};
    }
    case 1: {  // a random significand at an exponent where `decimals` cuts into its digits
      const int decimals = random.Between(0, 512);
      const int lowest = std::max(-1074, -static_cast<int>(decimals * 3.33) - 60);
      const int exponent = random.Between(lowest, 80);
      const double significand = std::ldexp(static_cast<double>(random.Bits64() >> 11), -53);
      return {RandomSign(random, std::ldexp(1.0 + significand, exponent)), decimals};
    }
    case 2: {  // subnormal
      std::uint64_t bits = random.Bits64() & ((std::uint64_t{1} << 52) - 1);
      if (random.OneIn(4)) bits &= 0xFFFF;
      return {RandomSign(random, FromBits(bits | 1)), random.Between(300, 512)};
    }
    case 3:
    case 4: {  // an exact tie, or a double next to one
      const int significandBits = random.Between(1, 53);
      const std::uint64_t k = (random.Bits64() >> (64 - significandBits)) | 1;
      const int n = random.Between(1, 513);
      double value = RandomSign(random, std::ldexp(static_cast<double>(k), -n));
      if (random.OneIn(4)) value = std::nextafter(value, random.OneIn(2) ? 0.0 : HUGE_VAL);
      return {value, n - 1};
    }
    default: {  // the program's own range of values
      const double value = std::ldexp(static_cast<double>(random.Bits64() >> 11), -53) * 2000;
      return {RandomSign(random, value - 1000), random.Between(0, 6)};
    }
  }
}

TEST(FormatFixedDifferential, AgreesWithCSnprintfOnRandomValuesAndTies) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  Random random(kSeed);
  int mismatches = 0;
  for (int i = 0; i < kFormatCases; ++i) {
    const FixedInput input = RandomFixedInput(random);
    const std::string actual = FormatFixed(input.value, input.decimals);
    // The C library writes -0.000 for negative zero; the program writes an exact zero unsigned.
    const std::string expected = CFixed(input.value == 0 ? 0.0 : input.value, input.decimals);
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
// FormatScientific against snprintf("%.*e")

std::string CScientific(double value, int decimals) {
  char buffer[1100];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
  return std::string(buffer, length);
}

// The count of significant digits of a value's exact decimal expansion.
int SignificantDigits(double value) {
  const std::string fixed = CFixed(std::fabs(value), 1074);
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
FixedInput RandomScientificInput(Random& random) {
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
  return {RandomSign(random, value), decimals};
}

TEST(FormatScientificDifferential, AgreesWithCSnprintfOnRandomValuesAndTies) {
  Random random(kSeed + 1);
  constexpr int kCases = 50'000;
  int mismatches = 0;
  for (int i = 0; i < kCases; ++i) {
    const FixedInput input = RandomScientificInput(random);
    const std::string actual = FormatScientific(input.value, input.decimals);
    const std::string expected = CScientific(input.value == 0 ? 0.0 : input.value, input.decimals);
    if (actual != expected && ++mismatches <= kMaxReportedMismatches) {
      char value[64];
      std::snprintf(value, sizeof value, "%a", input.value);
      ADD_FAILURE() << "value " << value << " with " << input.decimals << " decimals:\n got "
                    << actual << "\n C  " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// ---------------------------------------------------------------------------------------------
// ParseReal against strtod

void AppendDigits(Random& random, std::string& text, int count, bool hexadecimal) {
  static constexpr char kDecimal[] = "0123456789";
  static constexpr char kHex[] = "0123456789abcdefABCDEF";
  for (int i = 0; i < count; ++i) text += hexadecimal ? random.Pick(kHex) : random.Pick(kDecimal);
}

int RandomDigitCount(Random& random) {
  if (random.OneIn(50)) return random.Between(300, 1200);  // beyond any double's digits
  if (random.OneIn(4)) return 0;
  return random.Between(1, 25);
}

// A number in the C grammar, built piece by piece, each piece sometimes missing or broken.
std::string RandomNumberText(Random& random, bool hexadecimal) {
  std::string text;
  if (hexadecimal) text += random.OneIn(2) ? "0x" : "0X";
  if (random.OneIn(3)) text.append(random.Between(1, 30), '0');  // leading zeros
  AppendDigits(random, text, RandomDigitCount(random), hexadecimal);
  if (!random.OneIn(3)) {
    text += '.';
    if (random.OneIn(3)) text.append(random.Between(1, 400), '0');  // tiny magnitudes
    AppendDigits(random, text, RandomDigitCount(random), hexadecimal);
  }
  if (!random.OneIn(3)) {
    static constexpr char kDecimalLetters[] = "eE";
    static constexpr char kHexLetters[] = "pP";
    static constexpr char kSigns[] = "+-";
    text += hexadecimal ? random.Pick(kHexLetters) : random.Pick(kDecimalLetters);
    if (!random.OneIn(3)) text += random.Pick(kSigns);
    if (!random.OneIn(8)) {
      // Exponents around the ends of the range, and some far beyond it.
      const int limit = random.OneIn(10) ? 99999 : (hexadecimal ? 1200 : 400);
      text += std::to_string(random.Between(0, limit));
    }
  }
  return text;
}

// A double written exactly or nearly halfway to its neighbour, where rounding decides.
std::string RandomNearTieText(Random& random) {
  double value;
  do value = FromBits(random.Bits64() >> (random.OneIn(3) ? 12 : 1));
  while (!std::isfinite(value) || value == 0);
  char buffer[1400];
  const long double next = std::nextafter(value, HUGE_VAL);
  // A long double carries the exact midpoint of two neighbouring doubles.
  const long double midpoint = (static_cast<long double>(value) + next) / 2;
  switch (random.Between(0, 3)) {
    case 0:  // the exact midpoint, every digit of it
      std::snprintf(buffer, sizeof buffer, "%.800Le", midpoint);
      break;
    case 1:  // the midpoint cut short, so just below it
      std::snprintf(buffer, sizeof buffer, "%.*Le", random.Between(15, 40), midpoint);
      break;
    case 2:  // shortest round trip, and hexadecimal
      std::snprintf(buffer, sizeof buffer, "%.17g", value);
      break;
    default:
      if (random.OneIn(2)) {
        std::snprintf(buffer, sizeof buffer, "%a", value);
      } else {
        std::snprintf(buffer, sizeof buffer, "%La", midpoint);
      }
      break;
  }
  return buffer;
}

std::string RandomWordText(Random& random) {
  static const char* const kWords[] = {"inf",     "infinity", "infinit", "in",       "i",
                                       "nan",     "nan(",     "nan()",   "nan(x_1)", "nan(0x1f)",
                                       "nan(-1)", "na",       "n",       "infinityy"};
  std::string text = kWords[random.Between(0, static_cast<int>(std::size(kWords)) - 1)];
  for (char& c : text) {
    if (c >= 'a' && c <= 'z' && random.OneIn(2)) c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Characters that the grammar cares about, thrown together.
std::string RandomSoupText(Random& random) {
  static constexpr char kSoup[] = "0123456789.eEpPxX+-afAFinINnN() \t";
  std::string text;
  for (int i = random.Between(0, 16); i > 0; --i) text += random.Pick(kSoup);
  return text;
}

std::string RandomParseText(Random& random) {
  std::string text;
  static constexpr char kSpaces[] = " \t\n\v\f\r";
  static constexpr char kSigns[] = "+-";
  if (random.OneIn(4)) {
    for (int i = random.Between(1, 3); i > 0; --i) text += random.Pick(kSpaces);
  }
  if (random.OneIn(2)) text += random.Pick(kSigns);
  switch (random.Between(0, 9)) {
    case 0:
    case 1:
    case 2:
      text += RandomNumberText(random, false);
      break;
    case 3:
    case 4:
      text += RandomNumberText(random, true);
      break;
    case 5:
    case 6:
      text += RandomNearTieText(random);
      break;
    case 7:
      text += RandomWordText(random);
      break;
    default:
      text += RandomSoupText(random);
      break;
  }
  if (random.OneIn(3)) text += RandomSoupText(random);  // whatever follows is ignored
  return text;
}

// Same result: identical bits, or both NaN with the same sign.
bool SameReal(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  return Bits(a) == Bits(b);
}

TEST(ParseRealDifferential, AgreesWithCStrtodOnRandomAndAdversarialTexts) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  Random random(kSeed + 1);
  int mismatches = 0;
  for (int i = 0; i < kParseCases; ++i) {
    const std::string text = RandomParseText(random);
    const double actual = ParseReal(text);
    const double expected = std::strtod(text.c_str(), nullptr);
    if (!SameReal(actual, expected) && ++mismatches <= kMaxReportedMismatches) {
      char values[128];
      std::snprintf(values, sizeof values, "got %a, C %a", actual, expected);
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
