#pragma once

#include <string>

namespace xyzwsv {

// A colour given by tristimulus values X, Y, Z (white point E) as an sRGB colour for a screen
// swatch, "#rrggbb". A display aid only: the chromaticity is kept as far as sRGB can show it,
// the brightness is not (see display_colour.cpp). Non-finite or all-zero values give "".
std::string DisplaySrgbHex(double X, double Y, double Z);

}  // namespace xyzwsv
