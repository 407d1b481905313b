#pragma once

#include <cstddef>
#include <string_view>

namespace xyzwsv {

// Comparisons of ASCII words (number spellings, header words) in any letter case; other
// bytes, UTF-8 ones included, compare as they are.

inline bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(word[i])) return false;
  }
  return true;
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && EqualsIgnoringAsciiCase(text.substr(0, word.size()), word);
}

}  // namespace xyzwsv
