#include "diagram/display_colour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace xyzwsv {
namespace {

/*
 * From X, Y, Z under the equal-energy white E to the linear channels of an sRGB screen.
 *
 * 1. Chromatic adaptation E -> D65 with the Bradford transform: cone-like responses
 *    rho = M_BFD XYZ, each scaled by rho(D65) / rho(E), back with the exact inverse of M_BFD.
 *    A screen's white is D65; without the adaptation the white point E itself would show
 *    pinkish.
 * 2. XYZ (D65) -> linear R, G, B with the matrix that IEC 61966-2-1 derives from its
 *    primaries R (0.64, 0.33), G (0.30, 0.60), B (0.15, 0.06) and the white D65
 *    (0.3127, 0.3290) with Y = 1; the standard prints it rounded to four decimals.
 *
 * Both steps make one matrix T, computed once with exact fractions from those numbers (the
 * Bradford matrix as published, to four decimals) and rounded to the nearest doubles. Each of
 * its rows sums to exactly 1 (E goes to D65 and D65 to R = G = B = 1), so a row is written as
 *
 *     channel = (Y + a (X - Y) + c (Z - Y)) / 100,
 *
 * in which a grey X = Y = Z gives Y / 100 exactly, E the screen's white (1, 1, 1).
 */
constexpr double kRowA[3] = {3.1466576541357187, -0.9955216057807181, 0.06359480293878869};
constexpr double kRowC[3] = {-0.4801938996248811, 0.03976487197164932, 1.150968419285892};

double Channel(int row, double X, double Y, double Z) {
  return ((Y + kRowA[row] * (X - Y)) + kRowC[row] * (Z - Y)) / 100;
}

/*
 * a^(1/3) for a in (0, 1] by Newton's iteration r <- (2 r + a / r^2) / 3, with a fixed number
 * of steps so that the digits are the same everywhere (C libraries' pow and cbrt are not). a
 * is first scaled into [1/8, 1] by powers of 8 (exact), where the start 0.5 + 0.5 a is within
 * 0.1 of the root; six quadratic steps then reach the last bit.
 */
double CubeRootOfUnitInterval(double a) {
  double scale = 1;
  while (a < 0.125) {
    a *= 8;
    scale *= 0.5;
  }
  double r = 0.5 + 0.5 * a;
  for (int step = 0; step < 6; ++step) r = (2 * r + a / (r * r)) / 3;
  return r * scale;
}

// The linear channels that differ from 0 .. 1 by no more than rounding count as displayable.
constexpr double kGamutSlack = 1e-12;

bool Displayable(const LinearRgb& c) {
  return std::min({c.r, c.g, c.b}) >= -kGamutSlack && std::max({c.r, c.g, c.b}) <= 1 + kGamutSlack;
}

/*
 * The nearest displayable colour of the same hue. Mixing with the grey of the colour's own Y
 * is mixing with E in X, Y, Z: Y stays, and the chromaticity moves along the line through E,
 * so the dominant wavelength stays. The least grey that lifts every negative channel to 0 is
 * taken (t = g / (g - c) of the lowest channel c). A channel still above 1 (the screen cannot
 * be that bright in that hue) is then brought to 1 by darkening all three alike, which keeps
 * the chromaticity.
 */
LinearRgb IntoGamut(LinearRgb c, double grey) {
  const double lowest = std::min({c.r, c.g, c.b});
  if (lowest < 0) {
    const double t = grey > 0 ? grey / (grey - lowest) : 0;
    c = {grey + t * (c.r - grey), grey + t * (c.g - grey), grey + t * (c.b - grey)};
  }
  const double highest = std::max({c.r, c.g, c.b});
  if (highest > 1) c = {c.r / highest, c.g / highest, c.b / highest};
  return c;
}

}  // namespace

LinearRgb LinearSrgbFromXyz(double X, double Y, double Z) {
  return {Channel(0, X, Y, Z), Channel(1, X, Y, Z), Channel(2, X, Y, Z)};
}

/*
 * IEC 61966-2-1: 12.92 L up to L = 0.0031308, else 1.055 L^(1/2.4) - 0.055. The power is
 * L^(5/12) = (L L^(1/4))^(1/3), with L^(1/4) = sqrt(sqrt(L)): square roots are exact to the
 * last bit in IEEE arithmetic on every platform, the cube root is the fixed iteration above.
 */
double SrgbEncoded(double linear) {
  if (linear <= 0.0031308) return 12.92 * linear;
  const double quarter = std::sqrt(std::sqrt(linear));
  return 1.055 * CubeRootOfUnitInterval(linear * quarter) - 0.055;
}

ScreenColour ScreenColourOf(double X, double Y, double Z) {
  ScreenColour shown;
  if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    shown.R = shown.G = shown.B = nan;
    return shown;
  }
  const LinearRgb linear = LinearSrgbFromXyz(X, Y, Z);
  shown.valid = true;
  shown.inGamut = Displayable(linear);
  const LinearRgb c = shown.inGamut ? linear : IntoGamut(linear, Y / 100);
  shown.R = SrgbEncoded(std::clamp(c.r, 0.0, 1.0));
  shown.G = SrgbEncoded(std::clamp(c.g, 0.0, 1.0));
  shown.B = SrgbEncoded(std::clamp(c.b, 0.0, 1.0));
  return shown;
}

std::string SrgbHex(double R, double G, double B) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (const double level : {R, G, B}) {
    if (std::isnan(level)) return {};
    const int byte = static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * 255));
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 15]);
  }
  return text;
}

std::string DisplaySrgbHex(double X, double Y, double Z) {
  if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return {};
  const LinearRgb c = LinearSrgbFromXyz(X, Y, Z);
  const double largest = std::max({c.r, c.g, c.b});
  if (!(largest > 0)) return {};
  return SrgbHex(SrgbEncoded(std::clamp(c.r / largest, 0.0, 1.0)),
                 SrgbEncoded(std::clamp(c.g / largest, 0.0, 1.0)),
                 SrgbEncoded(std::clamp(c.b / largest, 0.0, 1.0)));
}

}  // namespace xyzwsv
