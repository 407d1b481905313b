#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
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

// A count from 1 to max on the command line (--threads N, band numbers): decimal digits only,
// no sign, no blanks. Nothing for any other text, for 0 and above max; the reading stops as
// soon as the value passes max, so no length of digits can overflow.
inline std::optional<int> ParseCount(std::string_view text, int max) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > max) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace xyzwsv
