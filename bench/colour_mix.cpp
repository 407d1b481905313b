#include "bench/colour_mix.h"

#include <cmath>
#include <random>

#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"

namespace xyzwsv {

namespace {

// X, Y, Z of chromaticity E + f (P - E) at luminance Y, P = (px, py) a boundary point.
Tristimulus TowardBoundary(double px, double py, double f, double Y) {
  const double x = kWhiteE + f * (px - kWhiteE);
  const double y = kWhiteE + f * (py - kWhiteE);
  return {x / y * Y, Y, (1 - x - y) / y * Y};
}

}  // namespace

std::vector<Tristimulus> RealisticColourMix() {
  std::mt19937_64 random(1931);
  auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const double purpleX0 = LocusX[0], purpleY0 = LocusY[0];
  const double purpleX1 = LocusX[kLocusPointCount - 1], purpleY1 = LocusY[kLocusPointCount - 1];

  std::vector<Tristimulus> mix;
  for (int k = 0; k < 400; ++k) {  // object colours, 400..650 nm, moderate saturation
    double px = 0, py = 0;
    WavelengthChromaticity(uniform(400, 650), px, py);
    mix.push_back(TowardBoundary(px, py, uniform(0.05, 0.8), uniform(5, 90)));
  }
  for (int k = 0; k < 200; ++k) {  // purples: toward the purple line
    const double t = uniform(0.02, 0.98);
    const double px = (purpleX0 - purpleX1) * t + purpleX1;
    const double py = (purpleY0 - purpleY1) * t + purpleY1;
    mix.push_back(TowardBoundary(px, py, uniform(0.05, 0.8), uniform(3, 40)));
  }
  for (int k = 0; k < 200; ++k) {  // red end, 699..780 nm, up to the locus itself
    double px = 0, py = 0;
    WavelengthChromaticity(k % 4 == 0 ? 699 + k % 82 : uniform(699, 780), px, py);
    mix.push_back(TowardBoundary(px, py, uniform(0.2, 1.0), uniform(10, 30)));
  }
  for (int k = 0; k < 200; ++k) {  // near-achromatic: 1e-11 .. 1e-4 away from E
    const double phi = uniform(-3.14159, 3.14159);
    const double h = std::pow(10.0, uniform(-11, -4));
    const double x = kWhiteE + h * std::cos(phi);
    const double y = kWhiteE + h * std::sin(phi);
    const double Y = uniform(1, 100);
    mix.push_back({x / y * Y, Y, (1 - x - y) / y * Y});
  }
  return mix;
}

}  // namespace xyzwsv
