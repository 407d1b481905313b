#include "diagram/display_colour.h"

#include <algorithm>
#include <cmath>

namespace xyzwsv {
namespace {

/*
 * From X, Y, Z under the equal-energy white E to what an sRGB screen shows:
 *
 * 1. Chromatic adaptation E -> D65 with the Bradford transform: cone-like responses
 *    rho = M_BFD * XYZ, each scaled by rho(D65) / rho(E), back with M_BFD^-1. A screen's white
 *    is D65; without the adaptation the white point E itself would show pinkish.
 * 2. The sRGB matrix (IEC 61966-2-1) to linear R, G, B.
 * 3. Brightness: scaled so that the largest channel is 1. Swatches of the Forel-Ule scale are
 *    about hue, and the scale's XYZ are those of dim vials of water: shown at their own Y
 *    they would all be nearly black. Negative channels (chromaticities outside the sRGB
 *    gamut) are clipped to 0.
 * 4. The sRGB transfer function, then 8 bits per channel.
 */
constexpr double kBradford[3][3] = {
    {0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
constexpr double kBradfordInverse[3][3] = {{0.9869929, -0.1470543, 0.1599627},
                                           {0.4323053, 0.5183603, 0.0492912},
                                           {-0.0085287, 0.0400428, 0.9684867}};
constexpr double kWhiteD65[3] = {0.95047, 1.0, 1.08883};
constexpr double kSrgbFromXyz[3][3] = {
    {3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}};

void Apply(const double (&m)[3][3], const double (&in)[3], double (&out)[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}

double Encoded(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace

std::string DisplaySrgbHex(double X, double Y, double Z) {
  if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return {};
  const double xyz[3] = {X, Y, Z};
  const double whiteE[3] = {1, 1, 1};
  double coneWhiteE[3];
  double coneWhiteD65[3];
  double cone[3];
  Apply(kBradford, whiteE, coneWhiteE);
  Apply(kBradford, kWhiteD65, coneWhiteD65);
  Apply(kBradford, xyz, cone);
  for (int i = 0; i < 3; ++i) cone[i] *= coneWhiteD65[i] / coneWhiteE[i];
  double adapted[3];
  Apply(kBradfordInverse, cone, adapted);
  double rgb[3];
  Apply(kSrgbFromXyz, adapted, rgb);
  const double largest = std::max({rgb[0], rgb[1], rgb[2]});
  if (!(largest > 0)) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (double channel : rgb) {
    const double level = Encoded(std::clamp(channel / largest, 0.0, 1.0));
    const int byte = static_cast<int>(std::lround(level * 255));
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 15]);
  }
  return text;
}

}  // namespace xyzwsv
