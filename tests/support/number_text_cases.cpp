// Generated cases of the number text and their references in the C library (glibc).
#include "tests/support/number_text_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace xyzwsv::testing_support {

std::string ExpectedFixedText(double value, int decimals) {
  // FormatFixed's own spellings of the non-finite values; an exact zero unsigned, where the
  // C library writes -0.000 for negative zero.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  char buffer[1100];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value == 0 ? 0.0 : value);
  return std::string(buffer, length);
}

namespace {

double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double RandomSign(CaseRandom& random, double magnitude) {
  return random.OneIn(2) ? -magnitude : magnitude;
}

/*
 * Values and decimals that put the rounding to work:
 * - any finite bit pattern, with decimals that reach into its digits;
 * - subnormals, whose digits begin only after 323 zeros;
 * - exact ties k / 2^n (k odd): such a value has exactly n decimals, the last one a 5, so at
 *   n - 1 decimals it lies halfway between two results; also their neighbouring doubles;
 * - values of the size the program prints, with 0 to 6 decimals;
 * - huge values up to the largest double, and the non-finite values.
 */
}  // namespace

FixedInput RandomFixedInput(CaseRandom& random) {
  switch (random.Between(0, 7)) {
    case 6: {  // huge values, binary exponent 900 .. 1023, and now and then a non-finite one
      if (random.OneIn(50)) {
        static const double kNonFinite[] = {HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")};
        return {kNonFinite[random.Between(0, 3)], random.Between(0, 20)};
      }
      const double significand = std::ldexp(static_cast<double>(random.Bits64() >> 11), -53);
      return {RandomSign(random, std::ldexp(1.0 + significand, random.Between(900, 1023))),
              random.Between(0, 40)};
    }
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

namespace {

void AppendDigits(CaseRandom& random, std::string& text, int count, bool hexadecimal) {
  static constexpr char kDecimal[] = "0123456789";
  static constexpr char kHex[] = "0123456789abcdefABCDEF";
  for (int i = 0; i < count; ++i) text += hexadecimal ? random.Pick(kHex) : random.Pick(kDecimal);
}

int RandomDigitCount(CaseRandom& random) {
  if (random.OneIn(50)) return random.Between(300, 1200);  // beyond any double's digits
  if (random.OneIn(4)) return 0;
  return random.Between(1, 25);
}

// A number in the C grammar, built piece by piece, each piece sometimes missing or broken.
std::string RandomNumberText(CaseRandom& random, bool hexadecimal) {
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
std::string RandomNearTieText(CaseRandom& random) {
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

std::string RandomWordText(CaseRandom& random) {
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
std::string RandomSoupText(CaseRandom& random) {
  static constexpr char kSoup[] = "0123456789.eEpPxX+-afAFinINnN() \t";
  std::string text;
  for (int i = random.Between(0, 16); i > 0; --i) text += random.Pick(kSoup);
  return text;
}

}  // namespace

std::string RandomParseText(CaseRandom& random) {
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

bool SameReal(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::optional<double> WholeTextByStrtod(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::string trimmed = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  if (std::strchr(" \t\n\v\f\r", trimmed[0]) != nullptr) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  if (end != trimmed.c_str() + trimmed.size()) return std::nullopt;
  return value;
}

}  // namespace xyzwsv::testing_support
