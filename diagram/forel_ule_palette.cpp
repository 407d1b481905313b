/*
 * Converts the Forel-Ule scale to 8-bit screen colours once, on the first call; later calls return
 * the same array.
 */
#include "diagram/forel_ule_palette.h"

#include "diagram/display_colour.h"

namespace xyzwsv {

const std::array<Rgb8, kForelUleClassCount>& ForelUleDisplayColours() {
  static const std::array<Rgb8, kForelUleClassCount> palette = [] {
    std::array<Rgb8, kForelUleClassCount> colours{};
    for (int k = 0; k < kForelUleClassCount; ++k) {
      const double* xyz = kForelUleScale[k].xyz;
      // SrgbLevel takes no NaN, so each scale entry must be finite and give a positive linear
      // channel.
      const ScreenColour swatch = DisplaySwatch(xyz[0], xyz[1], xyz[2]);
      colours[k] = {static_cast<std::uint8_t>(SrgbLevel(swatch.R)),
                    static_cast<std::uint8_t>(SrgbLevel(swatch.G)),
                    static_cast<std::uint8_t>(SrgbLevel(swatch.B))};
    }
    return colours;
  }();
  return palette;
}

}  // namespace xyzwsv
