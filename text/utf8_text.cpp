#include "text/utf8_text.h"

namespace xyzwsv {

/*
 * Characters of a UTF-8 text.
 *
 * Widths count characters, and every text the program aligns is ASCII, where a character is
 * one byte. So that PadLeft never cuts a character in two, a character here is one Unicode
 * code point: a well-formed UTF-8 sequence of one to four bytes. Bytes that do not form one
 * count as one character per maximal subpart (the unit that Unicode recommends, and that a
 * UTF-8 to UTF-16 conversion turns into one U+FFFD), so any byte string has a definite,
 * linear-time character count. Every character the program writes lies in the Basic
 * Multilingual Plane, where one code point is one UTF-16 code unit, as the window counts.
 */
std::size_t Utf8CharacterEnd(std::string_view text, std::size_t start) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byteAt(start);
  std::size_t length = 1;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
  if (lead < 0x80) {
    return start + 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;   // no overlong forms
    if (lead == 0xED) secondHigh = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;   // no overlong forms
    if (lead == 0xF4) secondHigh = 0x8F;  // nothing above U+10FFFF
  } else {
    return start + 1;  // a continuation byte or a byte that never occurs in UTF-8
  }
  std::size_t end = start + 1;
  if (end >= text.size() || byteAt(end) < secondLow || byteAt(end) > secondHigh) return end;
  ++end;
  while (end < start + length) {
    if (end >= text.size() || byteAt(end) < 0x80 || byteAt(end) > 0xBF) return end;
    ++end;
  }
  return end;
}

std::size_t Utf8CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i = Utf8CharacterEnd(text, i)) ++count;
  return count;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < characters && end < text.size(); ++n) {
    end = Utf8CharacterEnd(text, end);
  }
  return text.substr(0, end);
}

}  // namespace xyzwsv
