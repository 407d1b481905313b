#pragma once

#include <array>
#include <cstdint>

#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

// An 8-bit sRGB colour as files and screens store it.
struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

// The display colours of the Forel-Ule classes: index k - 1 holds FU k, the swatch of the
// class's X, Y, Z in the embedded 2013 scale (DisplaySwatch: its hue brightened, as the page
// and the window show it), each channel rounded to 8 bits. One palette for every map: the
// Python package's FU_COLOURS, the colour table of the scene GeoTIFF.
const std::array<Rgb8, kForelUleClassCount>& ForelUleDisplayColours();

}  // namespace xyzwsv
