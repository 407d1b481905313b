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

// A whole number 0 .. 2^64 - 1 that is all of `text`: decimal digits only, no sign or blanks,
// leading zeros allowed. false for any other text and for a number too large (from_chars
// says so rather than wrapping, whatever the length of the digits).
inline bool ParseWholeNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// A count from 1 to max on the command line (--threads N, band numbers): a whole number as
// above. Nothing for any other text, for 0 and above max.
inline std::optional<int> ParseCount(std::string_view text, int max) {
  std::uint64_t value = 0;
  if (!ParseWholeNumber(text, value) || value < 1 || value > static_cast<std::uint64_t>(max))
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace xyzwsv
