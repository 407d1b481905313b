#pragma once

namespace xyzwsv {

/*
 * The few transcendental functions the uncertainty needs, built from +, -, *, / and sqrt
 * (with the exact exponent handling of frexp and ldexp), as the hue angle's arctangent is:
 * these operations are correctly rounded everywhere, while the libraries' log and exp differ
 * between targets in the last bit, and every way in must print the same digits for the same
 * seed. Each is within a few ulps of the exact value.
 */

// Natural logarithm of a finite x > 0; NaN for anything else.
double ExactLog(double x);

// e^x for finite x; 0 below -745, infinity above 709.78.
double ExactExp(double x);

// cos and sin of the angle `turns` full turns (2 pi turns radians), absolute error below
// 1e-15: the whole turns are taken off exactly, the rest by the Taylor series.
void ExactCosSinOfTurns(double turns, double& cosine, double& sine);

// The standard normal distribution function Phi(x) (Cody's rational approximations of erfc),
// within a few units in the last place relatively, in the tails too: exactly 0 for
// x < -kNormalCdfTail and exactly 1 for x > kNormalCdfTail.
inline constexpr double kNormalCdfTail = 8.5;
double NormalCdf(double x);

// The inverse Phi^-1(p) for 0 < p < 1 (Wichura's algorithm AS 241, PPND16: relative error
// about 1e-16); NaN outside (0, 1).
double NormalQuantile(double p);

}  // namespace xyzwsv
