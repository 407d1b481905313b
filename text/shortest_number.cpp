#include "text/shortest_number.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "text/powers_of_ten_128.h"

// WriteDecimal has two callers; as a call of its own, with its decimal passed in memory, it
// costs a sixth more than inlined (callgrind, batch rows).
#if defined(__GNUC__)
#define XYZWSV_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define XYZWSV_ALWAYS_INLINE inline
#endif

namespace xyzwsv {
namespace {

/*
 * The shortest round-trip digits of a double with no arbitrary-precision arithmetic and no
 * loop over candidates, so that every target (native, mingw-w64, the Python extension,
 * WebAssembly, none of which needs the C++ library's floating-point std::to_chars) computes
 * the same digits at the same cost: the usual double by Junekey Jeon's Dragonbox method
 * (NearestShortestDecimal, one 128-bit product), a power of two, whose rounding interval is
 * lopsided, by Raffaello Giulietti's Schubfach method ("The Schubfach way to render doubles",
 * 2020; ShortestDecimalOfPowerOfTwo, three products from one). What both compute:
 *
 * A finite double v > 0 is c 2^q with a whole c (53 bits for a normal number). Every real in
 * its rounding interval reads back as v: (v - 2^q / 2, v + 2^q / 2), the ends included when
 * c is even (a tie rounds to the even neighbour). At a power of two (c = 2^52, not the
 * least normal exponent) the next lower double is only half as far, and the interval is
 * (v - 2^q / 4, v + 2^q / 2). In units of 2^q / 4 the ends and v are the whole numbers
 * cbl = 4c - 2 (or 4c - 1), cbr = 4c + 2 and cb = 4c.
 *
 * k = floor(log10 of the interval's width) makes the width W at least 10^k and less than
 * 10^(k+1). So the interval holds at most one multiple of 10^(k+1), and when it holds one,
 * that is the decimal with the fewest digits (any shorter decimal is such a multiple too),
 * unique, so nothing is left to choose. Otherwise the fewest digits are those of the
 * multiples of 10^k, of which there is at least one in the interval, and the one nearest to
 * v is s or s + 1 with s = floor(v / 10^k): whichever of the two lies in the interval when
 * only one does, else the nearer, a tie going to the even one. Those are exactly the digits
 * std::to_chars gives (the fewest digits that read back; of those, the nearest to v, ties to
 * even).
 *
 * Schubfach takes the scaled values cbl 10^-k 2^q, cb 10^-k 2^q and cbr 10^-k 2^q as
 * g 2^h cb / 2^128 with g = floor(10^-k 2^(127 - floor(log2 10^-k))) + 1, the power of ten
 * in 128 bits, one above its floor (from the table powers_of_ten_128.h), and
 * h = q + floor(log2 10^-k) + 1 in 1 .. 4. Their integer parts are kept with one more bit,
 * rounded to odd: the last bit is set when anything was cut off. Giulietti proves (sections 9
 * and 10 of the paper, for g of 126 bits and more; here 128) that an integer part so rounded
 * compares with every multiple of 4 exactly as the true quotient does and is even only when
 * the quotient is whole; g's excess over the true power moves the product by less than one
 * unit of its middle 64 bits, so a middle word of 0 or 1 means nothing was cut off. Every
 * comparison above then runs on these 64-bit integers. The integer approximations of
 * floor(q log10 2), floor(q log10 2 - log10 4/3) and floor(e log2 10) and the table are
 * checked for every exponent of a double by scripts/generate_powers_of_ten.py; the soak
 * (bench/soak.sh) compares the whole text with std::to_chars on 10^9 values.
 */

struct Product128 {
  std::uint64_t high;
  std::uint64_t low;
};

Product128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  // Four 32-bit products for a compiler without a 128-bit integer (MSVC).
  const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t middle = (lowLow >> 32) + (aHigh * bLow & 0xFFFFFFFF) + aLow * bHigh;
  return {aHigh * bHigh + (aHigh * bLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFF)};
#endif
}

// g x as three 64-bit words, exactly.
struct Product192 {
  std::uint64_t high;
  std::uint64_t middle;
  std::uint64_t low;
};

Product192 MultiplyScaled(const powers_of_ten::Scaled128& g, std::uint64_t x) {
  const Product128 low = Multiply(g.low, x);
  const Product128 high = Multiply(g.high, x);
  const std::uint64_t middle = high.low + low.high;
  return {high.high + (middle < low.high ? 1 : 0), middle, low.low};
}

// g 2^shift for a shift of 1 .. 5.
Product192 ShiftedScale(const powers_of_ten::Scaled128& g, int shift) {
  return {g.high >> (64 - shift), g.high << shift | g.low >> (64 - shift), g.low << shift};
}

Product192 Add(const Product192& a, const Product192& b) {
  const std::uint64_t low = a.low + b.low;
  const std::uint64_t lowCarry = low < a.low ? 1 : 0;
  const std::uint64_t middlePart = a.middle + b.middle;
  const std::uint64_t middle = middlePart + lowCarry;
  const std::uint64_t middleCarry = (middlePart < a.middle ? 1 : 0) + (middle < middlePart ? 1 : 0);
  return {a.high + b.high + middleCarry, middle, low};
}

Product192 Subtract(const Product192& a, const Product192& b) {
  const std::uint64_t low = a.low - b.low;
  const std::uint64_t lowBorrow = a.low < b.low ? 1 : 0;
  const std::uint64_t middlePart = a.middle - b.middle;
  const std::uint64_t middle = middlePart - lowBorrow;
  const std::uint64_t middleBorrow =
      (a.middle < b.middle ? 1 : 0) + (middlePart < lowBorrow ? 1 : 0);
  return {a.high - b.high - middleBorrow, middle, low};
}

// floor(product / 2^128) with its last bit set when the quotient is not whole.
std::uint64_t RoundToOdd(const Product192& product) {
  return product.high | (product.middle > 1 ? 1 : 0);
}

constexpr int FloorLog10Pow2(int q) {
  return static_cast<int>(static_cast<std::int64_t>(q) * 661971961083 >> 41);
}
constexpr int FloorLog10ThreeQuartersPow2(int q) {
  return static_cast<int>((static_cast<std::int64_t>(q) * 661971961083 - 274743187321) >> 41);
}
constexpr int FloorLog2Pow10(int e) {
  return static_cast<int>(static_cast<std::int64_t>(e) * 913124641741 >> 38);
}

constexpr std::uint64_t kPow10[18] = {1ULL,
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
                                      100000000000000000ULL};

// v = digits 10^exponent10.
struct Decimal {
  std::uint64_t digits;
  int exponent10;
  int count;  // of the digits
};

int DigitCount(std::uint64_t digits) {
  // floor(bits log10 2) is the count or one less.
  const int estimate = static_cast<int>(std::bit_width(digits) * 1233 >> 12);
  return estimate + (digits >= kPow10[estimate] ? 1 : 0);
}

// A decimal whose digits are yet to be counted.
Decimal Counted(std::uint64_t digits, int exponent10) {
  return {digits, exponent10, DigitCount(digits)};
}

// Trailing zeros moved into the exponent: 16, 8, 4, 2 and 1 of them where they divide
// (digits < 10^17 has at most 16).
void RemoveTrailingZeros(Decimal& decimal) {
  if (decimal.digits % 10 != 0) return;
  for (const int zeros : {16, 8, 4, 2, 1}) {
    if (decimal.digits % kPow10[zeros] == 0) {
      decimal.digits /= kPow10[zeros];
      decimal.exponent10 += zeros;
      decimal.count -= zeros;
    }
  }
}

// floor(10^e 2^(127 - floor(log2 10^e))) + 1, the table's entry but where that is exact.
powers_of_ten::Scaled128 PowerAboveFloor(int e) {
  powers_of_ten::Scaled128 g = powers_of_ten::kScaled[e - powers_of_ten::kMinPowerOfTen];
  if (e >= 0 && e <= powers_of_ten::kMaxExactPowerOfTen) ++g.low;  // no carry (generator)
  return g;
}

// The shortest decimal of a power of two c 2^q (c = 2^52, above the least normal exponent),
// without trailing zeros. The interval is the lopsided one, c even: its ends included.
Decimal ShortestDecimalOfPowerOfTwo(std::uint64_t c, int q) {
  const std::uint64_t cb = c << 2;
  const int k = FloorLog10ThreeQuartersPow2(q);
  const int h = q + FloorLog2Pow10(-k) + 1;
  const powers_of_ten::Scaled128 g = PowerAboveFloor(-k);
  // One product, g cb 2^h; the ends differ from it by g 2^h below and g 2^(h+1) above,
  // exactly.
  const Product192 centre = MultiplyScaled(g, cb << h);
  const std::uint64_t vb = RoundToOdd(centre);
  // The interval's ends in units of 10^k / 4: x lies in it when lower <= 4x <= upper.
  const std::uint64_t lower = RoundToOdd(Subtract(centre, ShiftedScale(g, h)));
  const std::uint64_t upper = RoundToOdd(Add(centre, ShiftedScale(g, h + 1)));

  // The multiples of 10^(k+1) on either side of v: at most one lies in the interval.
  const std::uint64_t s = vb >> 2;  // of 16 or 17 digits
  const std::uint64_t sp = s / 10;
  const bool belowTenInside = lower <= 40 * sp;
  const bool aboveTenInside = 40 * sp + 40 <= upper;
  if (belowTenInside != aboveTenInside) {
    Decimal shorter = Counted(sp + (aboveTenInside ? 1 : 0), k + 1);
    RemoveTrailingZeros(shorter);
    return shorter;
  }
  const bool belowInside = lower <= 4 * s;
  const bool aboveInside = 4 * s + 4 <= upper;
  bool up;
  if (belowInside != aboveInside) {
    up = aboveInside;
  } else {
    const std::uint64_t middle = 4 * s + 2;
    up = vb > middle || (vb == middle && (s & 1) != 0);
  }
  // Ending in a zero here would have made it the multiple of 10^(k+1) found above.
  return Counted(s + (up ? 1 : 0), k);
}

/*
 * The same digits for the usual double (not a power of two), by Junekey Jeon's Dragonbox
 * method ("Dragonbox: A New Floating-Point Binary-to-Decimal Conversion Algorithm", 2020),
 * with one product where the above needs three. With v = c 2^q, the interval's upper end
 * scaled by 10^K, K = 2 - floor(q log10 2), is z = (2c + 1) 2^(q-1) 10^K, and its width
 * delta = 2^q 10^K lies in [100, 1000): at most one multiple of 1000 lies in the interval,
 * and the one to try is 1000 floor(z / 1000), which lies in it when z mod 1000 (r) is below
 * floor(delta), and for r = floor(delta) when the lower end's integer part is odd (the
 * fractional parts decide). Else the answer has one digit more: v 10^K rounded to a multiple
 * of 100, from r - floor(delta) / 2 + 50 divided by 100, exact but for a possible one too
 * many when that division is exact, which the parity of floor(v 10^K) settles, and a tie
 * goes to the even one. z, floor(delta) and the parities come from the power of ten 10^K
 * in 128 bits rounded up (the table's entry as it is) times (2c + 1) 2^beta, 2c 2^beta or
 * (2c - 1) 2^beta, beta = q + floor(log2 10^K) in 6 .. 9, keeping the top 128 of the 192
 * bits: Jeon proves that the integer parts and the tests for a whole number (top 64 bits of
 * the fraction zero) are exact for every double.
 */

// The lowest bit of floor(x g 2^beta / 2^128) and whether the quotient is whole.
struct Parity {
  bool odd;
  bool whole;
};
Parity ScaledParity(std::uint64_t x, const powers_of_ten::Scaled128& g, int beta) {
  const Product128 low = Multiply(x, g.low);
  const std::uint64_t high = x * g.high + low.high;  // the product's bits 64 .. 127
  return {(high >> (64 - beta) & 1) != 0, ((high << beta) | (low.low >> (64 - beta))) == 0};
}

constexpr int kKappa = 2;

// What NearestShortestDecimal needs of the binary exponent q alone, for every q of a double
// (-1074 .. 971), looked up instead of computed for each number: -K and beta.
struct ExponentFacts {
  std::int16_t minusK;
  std::int8_t beta;
};
inline constexpr int kLeastExponent = -1074;
inline constexpr int kExponentCount = 971 - kLeastExponent + 1;

constexpr std::array<ExponentFacts, kExponentCount> ExponentTable() {
  std::array<ExponentFacts, kExponentCount> table{};
  for (int i = 0; i < kExponentCount; ++i) {
    const int q = kLeastExponent + i;
    const int minusK = FloorLog10Pow2(q) - kKappa;
    table[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(minusK),
                                          static_cast<std::int8_t>(q + FloorLog2Pow10(-minusK))};
  }
  return table;
}
constexpr std::array<ExponentFacts, kExponentCount> kExponentFacts = ExponentTable();

Decimal NearestShortestDecimal(std::uint64_t c, int q) {
  constexpr std::uint32_t kBigDivisor = 1000;
  constexpr std::uint32_t kSmallDivisor = 100;
  const bool endsIncluded = (c & 1) == 0;
  const bool normal = c >> 52 != 0;
  const ExponentFacts facts = kExponentFacts[static_cast<std::size_t>(q - kLeastExponent)];
  const int minusK = facts.minusK;
  const powers_of_ten::Scaled128& g =
      powers_of_ten::kScaled[-minusK - powers_of_ten::kMinPowerOfTen];
  const int beta = facts.beta;
  const std::uint64_t twoC = c << 1;

  const auto deltai = static_cast<std::uint32_t>(g.high >> (63 - beta));
  const std::uint64_t u = (twoC | 1) << beta;
  Product128 z = Multiply(u, g.high);
  const std::uint64_t carryIn = Multiply(u, g.low).high;
  z.low += carryIn;
  z.high += z.low < carryIn ? 1 : 0;
  const bool zWhole = z.low == 0;

  std::uint64_t significand = z.high / kBigDivisor;
  auto r = static_cast<std::uint32_t>(z.high - kBigDivisor * significand);
  bool shorter;
  if (r < deltai) {
    shorter = true;
    if (r == 0 && zWhole && !endsIncluded) {  // the upper end itself, excluded
      --significand;
      r = kBigDivisor;
      shorter = false;
    }
  } else if (r > deltai) {
    shorter = false;
  } else {
    const Parity x = ScaledParity(twoC - 1, g, beta);
    shorter = x.odd || (x.whole && endsIncluded);
  }
  if (shorter) {
    // Of a normal number (c >= 2^52) z / 1000 has 15 or 16 digits: counted by one comparison,
    // which the digits' text need not wait for as for a count from scratch.
    Decimal decimal{significand, minusK + kKappa + 1,
                    normal ? 15 + (significand >= kPow10[15] ? 1 : 0) : DigitCount(significand)};
    RemoveTrailingZeros(decimal);
    return decimal;
  }

  std::uint32_t distance = r - deltai / 2 + kSmallDivisor / 2;
  const bool approximateParity = ((distance ^ (kSmallDivisor / 2)) & 1) != 0;
  const bool divisible = distance % kSmallDivisor == 0;
  distance /= kSmallDivisor;
  significand = significand * 10 + distance;
  if (divisible) {
    const Parity y = ScaledParity(twoC, g, beta);
    if (y.odd != approximateParity) {
      --significand;
    } else if (y.whole && (significand & 1) != 0) {
      --significand;  // a tie: the even one
    }
  }
  // 16 or 17 digits of a normal number.
  Decimal decimal{significand, minusK + kKappa,
                  normal ? 16 + (significand >= kPow10[16] ? 1 : 0) : DigitCount(significand)};
  RemoveTrailingZeros(decimal);
  return decimal;
}

/*
 * value < 10^8 as its eight digits, zeros in front, all eight at once in a 64-bit word, the
 * first digit in the lowest byte: split into two halves of four digits (32-bit lanes), each
 * into two of two digits (16-bit lanes), each of those into its two digits (one per byte),
 * every split by a multiplication that stays exact over its lane:
 * floor(x * 10486 / 2^20) = floor(x / 100) for x < 10^4 and
 * floor(x * 103 / 2^10) = floor(x / 10) for x < 100, with no carry into the next lane.
 */
std::uint64_t EightDigits(std::uint32_t value) {
  // Each split puts the quotient q of a lane x into its low half and x - d q into its high
  // half: x 2^w + q (1 - d 2^w), one product and one sum over all lanes at once (modulo 2^64,
  // where the true result lies, so exact).
  const std::uint64_t high = value / 10000;
  const std::uint64_t halves = (std::uint64_t{value} << 32) + high * (1 - (10000ULL << 32));
  const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007F;
  const std::uint64_t pairs = (halves << 16) + hundreds * (1 - (100ULL << 16));
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
  return (pairs << 8) + tens * (1 - (10ULL << 8)) + 0x3030303030303030;
}

// The eight characters of a word, its lowest byte first.
void StoreWord(char* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(word >> 8 * i);
  }
}

/*
 * The n digits of a decimal as 17 characters t[0..16], the digits first, then zeros: t[0..7]
 * and t[8..15] as words (t[i] in byte i % 8) and t[16]. The text is then put together from
 * these registers by stores alone, each character in place at once: reading back digits just
 * stored, at another offset, would wait for the stores to complete.
 */
struct DigitWords {
  std::uint64_t first;
  std::uint64_t second;
  std::uint64_t last;  // t[16], in the lowest byte
};

XYZWSV_ALWAYS_INLINE DigitWords LeftAlignedDigits(std::uint64_t digits, int n) {
  const std::uint64_t aligned = digits * kPow10[17 - n];  // below 10^17
  const std::uint64_t top = aligned / 1000000000;
  const auto rest = static_cast<std::uint32_t>(aligned % 1000000000);
  return {EightDigits(static_cast<std::uint32_t>(top)), EightDigits(rest / 10),
          '0' + std::uint64_t{rest % 10}};
}

// t[from .. from + 7] for from in 1 .. 16 (bytes past t[16] are zero).
std::uint64_t DigitsFrom(const DigitWords& t, int from) {
  if (from < 8) return t.first >> 8 * from | t.second << (64 - 8 * from);
  if (from == 8) return t.second;
  if (from == 16) return t.last;
  return t.second >> 8 * (from - 8) | t.last << (64 - 8 * (from - 8));
}

// "00" .. "99", for the exponent.
constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/*
 * A whole double c 2^q with q >= 1 (so at least 2^53, below 10^22 where the fixed form is
 * chosen) in all its digits: the fixed form of std::to_chars writes a whole number's exact
 * digits, not its shortest digits padded with zeros (2^60 is 1152921504606846976, not
 * ...847000; the same length). Long division by 10^8 on 32-bit limbs.
 */
char* WriteWholeNumber(char* out, std::uint64_t c, int q, int length) {
  const std::uint64_t high = c >> (64 - q);  // c < 2^53, q <= 21: the number is below 2^74
  const std::uint64_t low = c << q;
  std::uint32_t limbs[3] = {static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(low >> 32),
                            static_cast<std::uint32_t>(low)};
  char text[24];
  for (int block = 2; block >= 0; --block) {
    std::uint64_t remainder = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t current = remainder << 32 | limb;
      limb = static_cast<std::uint32_t>(current / 100000000);
      remainder = current % 100000000;
    }
    StoreWord(text + 8 * block, EightDigits(static_cast<std::uint32_t>(remainder)));
  }
  std::memcpy(out, text + sizeof text - length, static_cast<std::size_t>(length));
  return out + length;
}

/*
 * The text of digits 10^exponent10 (digits without trailing zeros) in the form std::to_chars
 * picks: fixed or scientific, whichever is shorter, fixed on a tie. Whole words are stored
 * where the text needs fewer characters; what they write past the number's end stays within
 * the caller's kShortestNumberRoom.
 */
XYZWSV_ALWAYS_INLINE char* WriteDecimal(char* out, Decimal decimal, std::uint64_t c, int q) {
  const int n = decimal.count;
  const DigitWords t = LeftAlignedDigits(decimal.digits, n);
  const int e = decimal.exponent10 + n - 1;  // scientific exponent
  const int absE = e < 0 ? -e : e;
  const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (absE >= 100 ? 3 : 2);
  int fixedLength;
  if (e >= 0) {
    fixedLength = (e + 1 > n ? e + 1 : n) + (n > e + 1 ? 1 : 0);
  } else {
    fixedLength = 2 + (-e - 1) + n;
  }
  if (fixedLength <= scientificLength) {
    if (e < 0) {  // "0.", -e - 1 <= 3 zeros, the digits
      std::memcpy(out, "0.000000", 8);
      char* digits = out + 1 - e;
      StoreWord(digits, t.first);
      StoreWord(digits + 8, t.second);
      digits[16] = static_cast<char>(t.last);
      return digits + n;
    }
    if (n <= e + 1) {  // a whole number: its digits, then zeros
      if (q > 0) return WriteWholeNumber(out, c, q, e + 1);
      StoreWord(out, t.first);  // below 2^53: e + 1 <= 16 characters
      StoreWord(out + 8, t.second);
      return out + e + 1;
    }
    // The integer part, the point after e + 1 <= 16 digits, the fraction.
    const int point = e + 1;
    StoreWord(out, t.first);
    if (point >= 8) StoreWord(out + 8, t.second);
    StoreWord(out + point + 1, DigitsFrom(t, point));  // t[point .. point + 7]
    if (point < 8) StoreWord(out + point + 9, DigitsFrom(t, point + 8));
    if (point == 8) out[17] = static_cast<char>(t.last);  // t[16]
    out[point] = '.';
    return out + n + 1;
  }
  out[0] = static_cast<char>(t.first);
  out[1] = '.';
  StoreWord(out + 2, DigitsFrom(t, 1));
  StoreWord(out + 10, DigitsFrom(t, 9));
  out += n > 1 ? n + 1 : 1;
  *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  if (absE >= 100) *out++ = static_cast<char>('0' + absE / 100);
  std::memcpy(out, kDigitPairs + 2 * (absE % 100), 2);
  return out + 2;
}

}  // namespace

char* WriteShortestNumber(char* out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (bits >> 63 != 0) *out++ = '-';  // "-0", "-inf" and "-nan" too, as std::to_chars
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    std::memcpy(out, fraction == 0 ? "inf" : "nan", 3);
    return out + 3;
  }
  std::uint64_t c = fraction | std::uint64_t{1} << 52;
  int q = biased - 1075;
  if (biased == 0) {
    if (fraction == 0) {
      *out = '0';
      return out + 1;
    }
    // A subnormal number: no hidden bit, the exponent of the least normal numbers.
    c = fraction;
    q = -1074;
  }
  const Decimal decimal = fraction != 0 || biased <= 1 ? NearestShortestDecimal(c, q)
                                                       : ShortestDecimalOfPowerOfTwo(c, q);
  return WriteDecimal(out, decimal, c, q);
}

/*
 * A value read from a decimal text of at most six decimals (X, Y, Z as a table holds them,
 * echoed in every batch row) has that decimal as its shortest text, found here by a product,
 * a quotient and a comparison instead of the search above:
 *
 * Let N be |value| 10^6 rounded to a whole number. When N / 10^6 (N < 2^53 and 10^6 are
 * exact doubles, so their IEEE quotient is the double nearest to the decimal D = N 10^-6,
 * ties to even) equals |value|, D reads back as |value|. D has at most 15 significant digits
 * (N <= 10^15, and 10^15 has one). Two distinct decimals D1 < D2 of at most 15 significant
 * digits never read back as the same double v: with 10^e <= D1 < 10^(e+1), both are
 * multiples of 10^(e-14), so D2 - D1 >= 10^(e-14), while two reals that round to v differ
 * by at most one unit in the last place of v, at most 2^-52 v < 2^-52 10^(e+1) (1 + 2^-53)
 * < 10^(e-14) (v >= 10^-6 is a normal number). The shortest text of v has at most as many
 * significant digits as D, and reads back as v, so it is D, its trailing zeros removed: the
 * same Decimal the search finds, written by the same WriteDecimal, fixed or scientific
 * alike ("8.944" for 8.9440, "1e-04" for 0.0001). Any other value (more decimals, 10^9 and
 * above, below 10^-6, zero, not finite) fails a test and takes the search: the text is
 * WriteShortestNumber's in every case, which the unit test and the soak check.
 */
char* WriteShortestNumberOfShortDecimal(char* out, double value) {
  const double magnitude = value < 0 ? -value : value;
  const double scaled = magnitude * 1e6;
  if (scaled >= 1 && scaled < 1e15) {  // false for NaN
    const auto digits = static_cast<std::uint64_t>(scaled + 0.5);
    if (static_cast<double>(digits) / 1e6 == magnitude) {
      std::uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      if (bits >> 63 != 0) *out++ = '-';
      const std::uint64_t c = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
      const int q = static_cast<int>(bits >> 52 & 0x7FF) - 1075;  // normal: scaled >= 1
      Decimal decimal = Counted(digits, -6);
      RemoveTrailingZeros(decimal);
      return WriteDecimal(out, decimal, c, q);
    }
  }
  return WriteShortestNumber(out, value);
}

}  // namespace xyzwsv
