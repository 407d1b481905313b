#include "colorimetry/forel_ule.h"

#include <array>
#include <cmath>

#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

namespace {

constexpr double kPi = 3.141592653589793;  // the double nearest to pi
constexpr double kDegreesPerRadian = 180 / kPi;

// Terms of the arctangent series: (1/2)^(2n) / (2n + 1) is below half an ulp of the sum from
// n = 27 on.
constexpr int kSeriesTerms = 27;

// The series' coefficients (-1)^n / (2n + 1), each the correctly rounded quotient, as the
// compiler's IEEE division gives it (the same bits a division at run time would give).
constexpr std::array<double, kSeriesTerms> kArctanCoefficients = [] {
  std::array<double, kSeriesTerms> coefficients{};
  for (int n = 0; n < kSeriesTerms; ++n) {
    coefficients[n] = (n % 2 == 0 ? 1.0 : -1.0) / (2 * n + 1);
  }
  return coefficients;
}();

/*
 * arctan t in degrees for 0 <= t <= 1, from additions, multiplications and divisions alone.
 * The libraries' atan2 differ between targets in the last bit (they are not correctly
 * rounded), and every way into this program must print the same digits; these operations are
 * correctly rounded by IEEE 754 everywhere, so this arctangent has the same bits on every
 * target.
 *
 * From t = 1/2 on, the angle is taken from 45 degrees, which is exact:
 *     arctan t = 45 - arctan((1 - t) / (1 + t))     (1 - t exact, the quotient <= 1/3),
 * so the diagonal gives 45 exactly. The argument u is then at most 1/2, where the series
 *     arctan u = u - u^3/3 + u^5/5 - ...   (u^2 <= 1/4)
 * converges to the last bit in 27 terms (Horner form in u^2). Measured against a long double
 * atan2: within 3 ulps of the angle in degrees.
 */
double ArctanDegreesOfUnitInterval(double t) {
  const bool fromDiagonal = t >= 0.5;
  const double u = fromDiagonal ? (1 - t) / (1 + t) : t;
  const double u2 = u * u;
  double sum = 0;
  for (int n = kSeriesTerms - 1; n >= 0; --n) sum = kArctanCoefficients[n] + u2 * sum;
  const double degrees = (kDegreesPerRadian * u) * sum;
  return fromDiagonal ? 45 - degrees : degrees;
}

}  // namespace

/*
 * Hue angle alpha = atan2(y - 1/3, x - 1/3) in degrees, in [0, 360).
 *
 * The angle is built by octants so that each step keeps its accuracy: the arctangent of the
 * smaller over the larger of |ex|, |ey| (0 .. 45 degrees), then 90 - a when |ey| > |ex|,
 * 180 - a left of E (ex < 0), 360 - a below E (ey < 0). A tiny angle below the x axis rounds
 * 360 - a up to 360, which is the same direction as 0.
 */
double HueAngleDegrees(double ex, double ey) {
  if (std::isnan(ex) || std::isnan(ey)) return NAN;
  const double ax = std::fabs(ex);
  const double ay = std::fabs(ey);
  if (ax == 0 && ay == 0) return 0;
  const bool steep = ay > ax;
  double alpha = ArctanDegreesOfUnitInterval(steep ? ax / ay : ay / ax);
  if (steep) alpha = 90 - alpha;
  if (ex < 0) alpha = 180 - alpha;
  if (ey < 0) alpha = 360 - alpha;
  return alpha >= 360 ? 0 : alpha;
}

/*
 * Forel-Ule class of a hue angle (the 2013 scale; colorimetry/data/forel-ule).
 *
 * FU k when lower_k < alpha <= upper_k. The limits lie between the hue angles of neighbouring
 * FU colours; FU1 (blue, near 229.5 degrees) to FU21 (brown, near 21 degrees) run clockwise.
 * FU21 also takes every angle from 0 up to its lower limit (the reds); above FU1's upper limit
 * (232 degrees, the violets and purples) water has no Forel-Ule colour: 0. A negative angle is
 * no hue: only a sensor's correction polynomial gives one, far outside the water hues it was
 * fitted to (a purple pixel of 300 degrees becomes about -1000 with MSI_10m's), so it has no
 * class either rather than FU21.
 */
std::int64_t ForelUleClass(double alphaDeg) {
  // Above 232 degrees, below 0, or NaN.
  if (!(alphaDeg >= 0 && alphaDeg <= kForelUleScale[0].upperDeg)) return 0;
  for (int k = 1; k < kForelUleClassCount; ++k) {
    if (alphaDeg > kForelUleScale[k - 1].lowerDeg) return k;
  }
  return kForelUleClassCount;
}

}  // namespace xyzwsv
