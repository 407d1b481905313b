#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace xyzwsv {

// Decimal text of a whole number (line numbers, counts, wavelength marks, CSV flags),
// locale-free: appended to out, or as a string.
inline void AppendInteger(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}
inline std::string IntegerText(std::int64_t value) {
  std::string text;
  AppendInteger(text, value);
  return text;
}

// A whole number 0 .. 2^64 - 1 that is all of `text` (digits only, no sign or blanks).
inline bool ParseWholeNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

}  // namespace xyzwsv
