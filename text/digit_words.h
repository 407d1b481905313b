#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace xyzwsv {

/*
 * Decimal digits read eight bytes at a time: a number field of a CSV line ("55,0609") fits in
 * a word of eight bytes, which holds where its digits end and their value without a step per
 * character. The words hold the bytes in text order from the lowest byte up, on any machine.
 */

// The eight bytes at p, the first in the lowest byte.
inline std::uint64_t LoadTextWord(const char* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(p[i])} << 8 * i;
  }
  return word;
}

// The bytes of [p, end) as a word, up to eight of them, zeros after the last one; only bytes
// of [begin, end) are read (begin <= p < end).
inline std::uint64_t LoadTextWordWithin(const char* begin, const char* p, const char* end) {
  const auto remaining = end - p;
  if (remaining >= 8) return LoadTextWord(p);
  if (end - begin >= 8) return LoadTextWord(end - 8) >> 8 * (8 - remaining);
  std::uint64_t word = 0;
  for (int i = 0; i < remaining; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(p[i])} << 8 * i;
  }
  return word;
}

/*
 * A word with a nonzero byte where the text word has a byte other than '0' .. '9', zero
 * where it has a digit. A byte b is a digit exactly when its high half is 3 and so is the high
 * half of b + 6. Adding 6 to every byte at once carries only out of a byte of 0xFA and above
 * (no digit; it is marked) into the next byte up, so every byte up to the first such one is
 * judged right: a reader that stops at the first byte it does not expect sees only those.
 */
inline std::uint64_t NonDigitBytes(std::uint64_t word) {
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kThrees = 0x3030303030303030;
  return ((word & kHighHalves) ^ kThrees) | (((word + 0x0606060606060606) & kHighHalves) ^ kThrees);
}

// The index (0 .. 7) of the lowest nonzero byte of a word, 8 for none.
inline int LowestNonzeroByte(std::uint64_t word) {
  return std::countr_zero(word) / 8;
}

/*
 * The value of the word's lowest `count` bytes (1 .. 8), all digits, the lowest byte the
 * first (most significant) digit. The digits are moved to the top, zeros below them standing
 * for leading zeros, and joined in three steps: pairs of digits into 16-bit lanes, those into
 * 32-bit lanes, those into the value, each step one product and one shift for all lanes.
 */
inline std::uint32_t DigitsValue(std::uint64_t word, int count) {
  // The subtraction borrows only above the digits, from bytes the shift drops.
  std::uint64_t digits = (word - 0x3030303030303030) << 8 * (8 - count);
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
  return static_cast<std::uint32_t>(digits * 10000 + (digits >> 32));
}

}  // namespace xyzwsv
