#pragma once

#include <charconv>
#include <string>

namespace xyzwsv::testing_support {

// The value rounded correctly to `decimals` places, as the worked values are written.
inline std::string Fixed(double value, int decimals) {
  char buffer[512];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

}  // namespace xyzwsv::testing_support
