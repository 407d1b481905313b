#pragma once

#include <cstdint>

namespace xyzwsv {

// The CIE standard colorimetric observer whose colour-matching functions and spectral locus a
// computation uses: 1931 (2-degree field) or 1964 (10-degree field). The value is the field
// in degrees, as users name it.
enum class Observer : std::uint8_t { kTwoDegree = 2, kTenDegree = 10 };

}  // namespace xyzwsv
