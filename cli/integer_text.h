#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace xyzwsv {

// Decimal text of a whole number (line numbers, counts, wavelength marks), locale-free.
inline std::string IntegerText(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace xyzwsv
