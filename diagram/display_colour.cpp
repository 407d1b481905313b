#include "diagram/display_colour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace xyzwsv {
namespace {

/*
 * From X, Y, Z under the equal-energy white E to the linear channels of an sRGB screen:
 *
 * 1. Chromatic adaptation E -> D65 with the Bradford transform: cone-like responses
 *    rho = M_BFD * XYZ, each scaled by rho(D65) / rho(E), back with M_BFD^-1. A screen's white
 *    is D65; without the adaptation the white point E itself would show pinkish.
 * 2. The sRGB matrix of IEC 61966-2-1 to linear R, G, B.
 *
 * The constants are the published ones, rounded as published (the Forel-Ule swatches' colours
 * on the page come from exactly these). Rounded so, they put the white E not quite at
 * R = G = B: at (1.0000024, 1.000076, 0.999834) times Y / 100. LinearSrgbFromXyz divides each
 * channel by that of E at Y = 100, so that E is the screen's white exactly.
 */
constexpr double kBradford[3][3] = {
    {0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
constexpr double kBradfordInverse[3][3] = {{0.9869929, -0.1470543, 0.1599627},
                                           {0.4323053, 0.5183603, 0.0492912},
                                           {-0.0085287, 0.0400428, 0.9684867}};
constexpr double kWhiteD65[3] = {0.95047, 1.0, 1.08883};
constexpr double kSrgbFromXyz[3][3] = {
    {3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}};

constexpr void Apply(const double (&m)[3][3], const double (&in)[3], double (&out)[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}

// Steps 1 and 2, in the units of X, Y, Z.
constexpr LinearRgb AdaptedSrgb(double X, double Y, double Z) {
  const double xyz[3] = {X, Y, Z};
  const double whiteE[3] = {1, 1, 1};
  double coneWhiteE[3] = {};
  double coneWhiteD65[3] = {};
  double cone[3] = {};
  Apply(kBradford, whiteE, coneWhiteE);
  Apply(kBradford, kWhiteD65, coneWhiteD65);
  Apply(kBradford, xyz, cone);
  for (int i = 0; i < 3; ++i) cone[i] *= coneWhiteD65[i] / coneWhiteE[i];
  double adapted[3] = {};
  Apply(kBradfordInverse, cone, adapted);
  double rgb[3] = {};
  Apply(kSrgbFromXyz, adapted, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

// The white E at Y = 100 through the same steps: the screen's white.
constexpr LinearRgb kScreenWhite = AdaptedSrgb(100, 100, 100);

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
  const LinearRgb c = AdaptedSrgb(X, Y, Z);
  return {c.r / kScreenWhite.r, c.g / kScreenWhite.g, c.b / kScreenWhite.b};
}

/*
 * IEC 61966-2-1: 12.92 L up to L = 0.0031308, else 1.055 L^(1/2.4) - 0.055. The power is
 * L^(5/12) = (L L^(1/4))^(1/3), with L^(1/4) = sqrt(sqrt(L)): square roots are exact to the
 * last bit in IEEE arithmetic on every platform, the cube root is the fixed iteration above.
 */
double SrgbEncoded(double linear) {
  if (linear <= 0.0031308) return 12.92 * linear;
  const double quarter = std::sqrt(std::sqrt(linear));
  // 1.055 r - 0.055 as 1 + 1.055 (r - 1): the same in decimals, and exactly 1 for the white
  // (the doubles nearest 1.055 and 0.055 differ by a unit of the last bit less than 1).
  return 1 + 1.055 * (CubeRootOfUnitInterval(linear * quarter) - 1);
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

int SrgbLevel(double encoded) {
  return static_cast<int>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255));
}

std::string SrgbHex(double R, double G, double B) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (const double level : {R, G, B}) {
    if (std::isnan(level)) return {};
    const int byte = SrgbLevel(level);
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 15]);
  }
  return text;
}

ScreenColour DisplaySwatch(double X, double Y, double Z) {
  ScreenColour swatch;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  swatch.R = swatch.G = swatch.B = nan;
  if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return swatch;
  const LinearRgb c = AdaptedSrgb(X, Y, Z);
  const double largest = std::max({c.r, c.g, c.b});
  if (!(largest > 0)) return swatch;
  swatch.R = SrgbEncoded(std::clamp(c.r / largest, 0.0, 1.0));
  swatch.G = SrgbEncoded(std::clamp(c.g / largest, 0.0, 1.0));
  swatch.B = SrgbEncoded(std::clamp(c.b / largest, 0.0, 1.0));
  swatch.inGamut = c.r >= 0 && c.g >= 0 && c.b >= 0;
  swatch.valid = true;
  return swatch;
}

std::string DisplaySrgbHex(double X, double Y, double Z) {
  return SrgbHex(DisplaySwatch(X, Y, Z));
}

}  // namespace xyzwsv
