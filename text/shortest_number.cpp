#include "text/shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <version>

namespace xyzwsv {
namespace {

#if defined(__SIZEOF_INT128__)
using Wide = unsigned __int128;

constexpr Wide PowerOfTen(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}
#endif

constexpr std::uint64_t kPow10[20] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};

// "00" .. "99".
constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the n lowest decimal digits of d (zeros in front if d has fewer) ending at end,
// two at a time, in 32-bit steps where the value allows.
void WriteDigitsBackwards(char* end, std::uint64_t d, int n) {
  while (n >= 8 && d >= (1ULL << 32)) {
    auto low = static_cast<std::uint32_t>(d % 100000000);
    d /= 100000000;
    for (int i = 0; i < 4; ++i) {
      std::memcpy(end - 2, kDigitPairs + 2 * (low % 100), 2);
      low /= 100;
      end -= 2;
    }
    n -= 8;
  }
  auto rest = static_cast<std::uint32_t>(d);
  while (n >= 2) {
    std::memcpy(end - 2, kDigitPairs + 2 * (rest % 100), 2);
    rest /= 100;
    end -= 2;
    n -= 2;
  }
  if (n == 1) end[-1] = static_cast<char>('0' + rest % 10);
}

#if defined(__SIZEOF_INT128__)
/*
 * The shortest digits by exact integer arithmetic, for 1e-4 <= v < 1e15 (normal, and not a
 * power of two, whose rounding interval is lopsided).
 *
 * v = m 2^-s with m the 53-bit significand. Every real in the rounding interval of v,
 * (v - 2^-s / 2, v + 2^-s / 2), both ends included when m is even (ties round to even),
 * reads back as v. Scaled by 10^Q with Q = 17 - floor(log10 v), the interval holds the
 * integers lo .. hi, among them v's 17-digit rounding, exactly: 2^(s+1) 10^Q v = 2m 10^Q and
 * the ends (2m -+ 1) 10^Q are products below 2^127 (Q <= 21), divided by a power of two.
 *
 * The shortest text is the one with the fewest digits whose value lies in the interval: the
 * largest k for which a multiple of 10^k lies in lo .. hi. Of the candidates with that many
 * digits the one nearest to v is taken, a tie going to the even one; as the interval is
 * symmetric about v, the nearest candidate lies in it whenever any does. These are the
 * choices of the Ryu algorithm that std::to_chars implements.
 */
bool ShortestDigits(double v, std::uint64_t& digits, int& digitCount, int& exponent10) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);  // v > 0: no sign bit
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (fraction == 0) return false;  // a power of two
  const std::uint64_t m = fraction | (1ULL << 52);
  const int s = 1075 - biased;  // v = m 2^-s

  // e10 = floor((52 - s) log10 2) <= floor(log10 v) <= e10 + 1, so v 10^q with q = 17 - e10
  // lies in [1e17, 1e19): at least 17 digits, and below 2^64.
  const int e10 = ((52 - s) * 78913) >> 18;
  const int q = 17 - e10;
  if (q > 21 || q < 0) return false;
  static constexpr Wide kWidePow10[22] = {
      PowerOfTen(0),  PowerOfTen(1),  PowerOfTen(2),  PowerOfTen(3),  PowerOfTen(4),
      PowerOfTen(5),  PowerOfTen(6),  PowerOfTen(7),  PowerOfTen(8),  PowerOfTen(9),
      PowerOfTen(10), PowerOfTen(11), PowerOfTen(12), PowerOfTen(13), PowerOfTen(14),
      PowerOfTen(15), PowerOfTen(16), PowerOfTen(17), PowerOfTen(18), PowerOfTen(19),
      PowerOfTen(20), PowerOfTen(21)};
  const Wide scale = kWidePow10[q];
  const int shift = s + 1;
  if (shift < 1 || shift > 126) return false;
  const Wide mask = (Wide(1) << shift) - 1;
  const Wide low = (Wide(2 * m - 1)) * scale;
  const Wide high = (Wide(2 * m + 1)) * scale;
  const Wide centre = (Wide(2 * m)) * scale;
  const bool endsIncluded = (m & 1) == 0;

  // lo = the least integer >= (or >) the low end, hi = the greatest <= (or <) the high end.
  Wide lo = low >> shift;
  if ((low & mask) != 0 || !endsIncluded) ++lo;
  Wide hi = high >> shift;
  if ((high & mask) == 0 && !endsIncluded) --hi;
  if (hi > ~std::uint64_t{0} || lo > hi) return false;

  // The largest k such that a multiple of 10^k lies in lo .. hi (a property that holds for
  // every smaller k once it holds for k), found by lifting: 16, 8, 4, 2 and 1 more digits are
  // removed whenever floor(hi_k / 10^j) >= ceil(lo_k / 10^j) still, with hi_k = floor(hi / 10^k)
  // and lo_k = ceil(lo / 10^k) carried along (division by constants only).
  // floor(v 10^q) = vr goes along: d = floor(vr / 10^k).
  std::uint64_t lo64 = static_cast<std::uint64_t>(lo);
  std::uint64_t hi64 = static_cast<std::uint64_t>(hi);
  const std::uint64_t vr = static_cast<std::uint64_t>(centre >> shift);
  std::uint64_t d = vr;
  int k = 0;
  auto lift = [&](std::uint64_t power, int digits) {
    if (hi64 / power >= (lo64 + power - 1) / power) {
      hi64 /= power;
      lo64 = (lo64 + power - 1) / power;
      d /= power;
      k += digits;
    }
  };
  lift(kPow10[16], 16);
  lift(kPow10[8], 8);
  lift(kPow10[4], 4);
  lift(kPow10[2], 2);
  lift(kPow10[1], 1);
  if (k > 18) return false;  // never: lo >= 1e17 and hi < 2^64

  // v 10^(q - k), rounded to the nearest integer, ties to even: vr = floor(v 10^q) =
  // d 10^k + below, and v 10^q - vr = remainder / 2^shift.
  const Wide remainder = centre & mask;
  const std::uint64_t below = vr - d * kPow10[k];
  bool up;
  if (k == 0) {
    const Wide half = Wide(1) << (shift - 1);
    up = remainder > half || (remainder == half && (d & 1) != 0);
  } else {
    const std::uint64_t halfUnit = kPow10[k] / 2;
    up = below > halfUnit || (below == halfUnit && (remainder != 0 || (d & 1) != 0));
  }
  if (up) ++d;
  if (d < lo64 || d > hi64) return false;  // never, by the argument above
  // floor(v 10^q) has 18 or 19 digits; k of them are gone; rounding up may add one.
  int n = (static_cast<std::uint64_t>(centre >> shift) >= kPow10[18] ? 19 : 18) - k;
  if (n < 19 && d >= kPow10[n]) ++n;

  digits = d;
  digitCount = n;
  exponent10 = k - q;  // v reads as digits 10^exponent10
  return true;
}

#endif

// The text of digits 10^exponent10 in the form std::to_chars picks.
// Fixed-size copies (20 bytes of digits, zeros) compile to a few moves; what they write past
// the number's end stays within the caller's kShortestNumberRoom.
char* WriteDigits(char* out, std::uint64_t digits, int n, int exponent10) {
  char text[40];  // 20 digits at most, and room to copy 20 bytes from any of them
  WriteDigitsBackwards(text + n, digits, n);
  const int e = exponent10 + n - 1;  // scientific exponent
  const int absE = e < 0 ? -e : e;
  const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (absE >= 100 ? 3 : 2);
  int fixedLength;
  if (e >= 0) {
    fixedLength = (e + 1 > n ? e + 1 : n) + (n > e + 1 ? 1 : 0);
  } else {
    fixedLength = 2 + (-e - 1) + n;
  }
  static constexpr char kZeros[20] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                      '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  if (fixedLength <= scientificLength) {
    if (e >= 0) {
      if (n <= e + 1) {  // a whole number: its digits, then zeros (e < 15 here)
        std::memcpy(out, text, 20);
        std::memcpy(out + n, kZeros, sizeof kZeros);
        return out + e + 1;
      }
      std::memcpy(out, text, 20);                  // the integer part (and more),
      out[e + 1] = '.';                            // the point,
      std::memcpy(out + e + 2, text + e + 1, 20);  // the fraction (and more): e + 1 <= 15
      return out + n + 1;
    }
    std::memcpy(out, "0.", 2);
    std::memcpy(out + 2, kZeros, 8);  // -e - 1 <= 4 zeros after the point
    std::memcpy(out + 1 - e, text, 20);
    return out + 1 - e + n;
  }
  std::memcpy(out + 1, text, 20);
  out[0] = text[0];
  out[1] = '.';
  out += n > 1 ? n + 1 : 1;
  *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  if (absE >= 100) *out++ = static_cast<char>('0' + absE / 100);
  *out++ = static_cast<char>('0' + absE / 10 % 10);
  *out++ = static_cast<char>('0' + absE % 10);
  return out;
}

#if defined(__cpp_lib_to_chars)

char* WithLibrary(char* out, double value) {
  return std::to_chars(out, out + kShortestNumberRoom, value).ptr;
}

#else

/*
 * A C++ library without floating-point std::to_chars (emscripten's libc++): the same text
 * from the C library's exact conversions. The shortest digits are the fewest n for which an
 * n-digit decimal reads back (strtod, round to nearest) as the very value; of the n-digit
 * decimals the nearest to the value is printf's correct rounding "%.{n-1}e". At a power of
 * two the rounding interval reaches twice as far up as down, so when the nearest n-digit
 * decimal (below) falls outside, its neighbour above may still lie inside: it is tried too.
 * Zero, the infinities and NaN are written as std::to_chars writes them.
 */
char* WithLibrary(char* out, double value) {
  if (value == 0) {
    if (std::signbit(value)) *out++ = '-';
    *out++ = '0';
    return out;
  }
  if (value != value || value - value != 0) {  // NaN or an infinity
    const char* text =
        value != value ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
  }
  const bool negative = value < 0;
  const double magnitude = negative ? -value : value;
  for (int n = 1; n <= 17; ++n) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", n - 1, magnitude);
    // text is d[.ddd]e±xx: the n digits and the exponent.
    std::uint64_t digits = 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
      if (*p != '.') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    int exponent10 = std::atoi(p + 1) - (n - 1);
    const double read = std::strtod(text, nullptr);
    if (read != magnitude) {
      // The n-digit neighbour on the other side of the value.
      std::uint64_t limit = 1;
      for (int i = 0; i < n; ++i) limit *= 10;
      std::uint64_t other = read < magnitude ? digits + 1 : digits - 1;
      int otherExponent = exponent10;
      if (other == limit) {  // 9.99 up to 10.0: a power of ten
        other = limit / 10;
        ++otherExponent;
      } else if (other < limit / 10) {  // 1.00 down to 0.999
        other = limit - 1;
        --otherExponent;
      }
      std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(other),
                    otherExponent);
      if (other == 0 || std::strtod(text, nullptr) != magnitude) continue;
      digits = other;
      exponent10 = otherExponent;
    }
    if (negative) *out++ = '-';
    char* end = WriteDigits(out, digits, n, exponent10);
    // A whole number in fixed form is written with its exact digits, not the shortest
    // digits padded with zeros (2^60 is 1152921504606846976, not ...847000): the same
    // length, the form std::to_chars gives.
    if (exponent10 > 0 && std::memchr(out, 'e', static_cast<std::size_t>(end - out)) == nullptr) {
      std::snprintf(text, sizeof text, "%.0f", magnitude);
      std::memcpy(out, text, static_cast<std::size_t>(end - out));
    }
    return end;
  }
  return out;  // never: 17 digits always read back
}

#endif

}  // namespace

char* WriteShortestNumber(char* out, double value) {
#if defined(__SIZEOF_INT128__)
  const bool negative = value < 0;
  const double magnitude = negative ? -value : value;
  // Zero, NaN, infinities and the magnitudes outside the fast path go to the library.
  if (magnitude >= 1e-4 && magnitude < 1e15) {
    std::uint64_t digits;
    int digitCount;
    int exponent10;
    if (ShortestDigits(magnitude, digits, digitCount, exponent10)) {
      if (negative) *out++ = '-';
      return WriteDigits(out, digits, digitCount, exponent10);
    }
  }
#endif
  return WithLibrary(out, value);
}

}  // namespace xyzwsv
