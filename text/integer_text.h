#pragma once

#include <charconv>
#include <cstdint>
#include <string>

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

}  // namespace xyzwsv
