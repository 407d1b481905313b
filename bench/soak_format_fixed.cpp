// FormatFixed against the C library's printf("%.*f"), which prints the exact value of the
// double rounded to the given decimals (glibc rounds ties to even in the current rounding
// mode, here to nearest). FormatFixed's own spellings stand for the non-finite values, and it
// writes an exact zero unsigned; precisions above 512 are clamped and so not drawn.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/soak.h"
#include "reports/number_text.h"

namespace xyzwsv::soak {

std::string HexDouble(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

namespace {

double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double RandomSign(CaseRandom& random, double value) {
  return (random.Next() & 1) ? -value : value;
}

// Mostly the precisions the program prints (0..6) and a little beyond, sometimes far beyond.
int RandomDecimals(CaseRandom& random) {
  static constexpr int kLong[] = {25, 30, 40, 50, 64, 100, 200, 330, 400, 512};
  if (random.Below(10) < 9) return static_cast<int>(random.Below(21));
  return kLong[random.Below(std::size(kLong))];
}

// A value and its precision, drawn from one of the families that stress the rounding.
void DrawCase(CaseRandom& random, double& value, int& decimals) {
  decimals = RandomDecimals(random);
  switch (random.Below(8)) {
    case 0:
    case 1:  // any bit pattern: every exponent, NaNs and infinities included
      value = FromBits(random.Next());
      return;
    case 2: {  // an exact tie: an odd multiple of 2^-(p+1) has its digit p+1 exactly 5
      const int p = static_cast<int>(random.Below(21));
      const double odd = static_cast<double>(2 * (random.Next() >> 12) + 1);
      value = RandomSign(random, std::ldexp(odd, -(p + 1)));
      decimals = p;
      return;
    }
    case 3:  // subnormals
      value = RandomSign(random, FromBits(random.Next() & 0x000FFFFFFFFFFFFFull));
      if (random.Below(2)) decimals = 300 + static_cast<int>(random.Below(213));
      return;
    case 4:  // huge values: binary exponent 900 .. 1023
      value = RandomSign(
          random, std::ldexp(1.0 + random.Unit(), 900 + static_cast<int>(random.Below(124))));
      return;
    case 5:  // numbers as typed: few decimals, so the printed digit often sits at a 5
      value = RandomSign(random, static_cast<double>(random.Below(100000000)) /
                                     std::pow(10.0, static_cast<double>(random.Below(9))));
      return;
    case 6: {  // the double nearest to a decimal tie n.5 * 10^-p
      const int p = static_cast<int>(random.Below(18));
      value = RandomSign(random,
                         (static_cast<double>(random.Below(1000000000)) + 0.5) / std::pow(10.0, p));
      decimals = p;
      return;
    }
    default:  // ordinary magnitudes 1e-40 .. 1e40
      value = RandomSign(random, (1.0 + random.Unit()) *
                                     std::pow(10.0, static_cast<double>(random.Below(81)) - 40));
      return;
  }
}

std::string ExpectedText(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  if (value == 0) value = 0.0;
  char text[1 + 309 + 1 + 512 + 1];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

bool CheckFormatFixedCase(std::uint64_t index, std::string& failure) {
  CaseRandom random = RandomForCase(1, index);
  double value = 0;
  int decimals = 0;
  DrawCase(random, value, decimals);
  const std::string expected = ExpectedText(value, decimals);
  const std::string actual = FormatFixed(value, decimals);
  if (actual == expected) return true;
  failure = "FormatFixed(" + HexDouble(value) + ", " + std::to_string(decimals) + ") = \"" +
            actual + "\", printf: \"" + expected + "\"";
  return false;
}

}  // namespace xyzwsv::soak
