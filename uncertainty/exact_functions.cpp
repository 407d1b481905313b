#include "uncertainty/exact_functions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace xyzwsv {

namespace {

// ln 2 split so that k * kLn2High is exact for |k| < 2^11 (fdlibm's constants).
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kSqrtHalf = 0.70710678118654752440;

// log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.1716 for m in [sqrt(1/2), sqrt(2)):
// s^2 <= 0.0295, so the terms s^(2n) / (2n + 1) fall below 2^-54 of the sum by n = 11.
constexpr int kAtanhTerms = 12;

// e^r for |r| <= ln(2) / 2: the Taylor series, whose 20th term is below 2^-60.
constexpr int kExpTerms = 20;

constexpr int kMinNormalExponent = -1022;
constexpr int kMaxExponent = 1023;

// 2^k for kMinNormalExponent <= k <= kMaxExponent, built from its bits (memcpy: the
// WebAssembly build's library has no std::bit_cast).
double PowerOfTwo(int k) {
  const std::uint64_t bits = static_cast<std::uint64_t>(k + kMaxExponent) << 52;
  double power = 0;
  std::memcpy(&power, &bits, sizeof power);
  return power;
}

// v rounded to the nearest whole number, ties to even (nearbyint in the default rounding
// mode), for |v| < 2^51: adding 1.5 * 2^52 leaves no fraction bits, so the sum rounds v, and
// taking it off again is exact.
double NearestWhole(double v) {
  constexpr double kShift = 0x1.8p52;
  return (v + kShift) - kShift;
}

}  // namespace

double ExactLog(double x) {
  if (!(x > 0) || !std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // exact: x = m 2^exponent, m in [1/2, 1)
  if (m < kSqrtHalf) {
    m = m * 2;
    exponent = exponent - 1;
  }
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double sum = 0;
  // Unrolled, the coefficients 1 / (2n + 1) become constants (rounded as the division would).
#if defined(__GNUC__)
#pragma GCC unroll 12
#endif
  for (int n = kAtanhTerms - 1; n >= 0; --n) sum = 1.0 / (2 * n + 1) + s2 * sum;
  const double logM = (2 * s) * sum;
  const double k = exponent;
  return k * kLn2High + (k * kLn2Low + logM);
}

double ExactExp(double x) {
  if (std::isnan(x)) return x;
  if (x < -745.2) return 0;
  if (x > 709.79) return std::numeric_limits<double>::infinity();
  const double k = NearestWhole(x / (kLn2High + kLn2Low));
  const double r = (x - k * kLn2High) - k * kLn2Low;
  double sum = 1;
#if defined(__GNUC__)
#pragma GCC unroll 20
#endif
  for (int n = kExpTerms; n >= 1; --n) sum = 1 + (r / n) * sum;
  // sum is in [0.7, 1.42]: times a normal 2^k the product is exact, as ldexp's result is.
  if (k >= kMinNormalExponent + 1 && k <= kMaxExponent)
    return sum * PowerOfTwo(static_cast<int>(k));
  return std::ldexp(sum, static_cast<int>(k));
}

void ExactCosSinOfTurns(double turns, double& cosine, double& sine) {
  constexpr double kTwoPi = 6.283185307179586;
  // The angle in [-pi, pi]: turns minus its nearest whole number is exact.
  const double theta = (turns - std::nearbyint(turns)) * kTwoPi;
  const double t2 = theta * theta;
  // theta^2 <= pi^2: the terms theta^n / n! fall below 1e-17 by n = 30.
  constexpr int kTerms = 15;
  double c = 1;
  double s = 1;
  for (int n = kTerms; n >= 1; --n) {
    c = 1 - t2 / ((2 * n - 1) * (2 * n)) * c;
    s = 1 - t2 / ((2 * n) * (2 * n + 1)) * s;
  }
  cosine = c;
  sine = theta * s;
}

/*
 * Phi(x) = 1/2 + phi(x) (x + x^3/3 + x^5/(3 5) + ...) (Marsaglia, J. Stat. Softw. 11(4),
 * 2004): every term has the sign of x, so nothing cancels, and the sum is added until it
 * stops changing. Beyond |x| = 8.5 Phi is within 1e-17 of 0 or 1.
 */
double NormalCdf(double x) {
  if (std::isnan(x)) return x;
  if (x < -kNormalCdfTail) return 0;
  if (x > kNormalCdfTail) return 1;
  constexpr double kLogSqrtTwoPi = 0.91893853320467274178;
  const double x2 = x * x;
  double sum = x;
  double term = x;
  double previous = 0;
  // n counts in doubles (exact whole numbers), as the division takes it.
  for (double n = 3; sum != previous; n += 2) {
    previous = sum;
    term = term * x2 / n;
    sum = previous + term;
  }
  return 0.5 + sum * ExactExp(-0.5 * x2 - kLogSqrtTwoPi);
}

/*
 * Wichura, M. J. (1988): Algorithm AS 241, The percentage points of the normal distribution,
 * Applied Statistics 37, 477-484 (PPND16). Rational functions in p - 1/2 near the centre and
 * in r = sqrt(-log(min(p, 1 - p))) in the tails; the logarithm is ExactLog.
 */
double NormalQuantile(double p) {
  if (!(p > 0 && p < 1)) return std::numeric_limits<double>::quiet_NaN();
  const double q = p - 0.5;
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    const double num = (((((((2.5090809287301226727e+3 * r + 3.3430575583588128105e+4) * r +
                             6.7265770927008700853e+4) *
                                r +
                            4.5921953931549871457e+4) *
                               r +
                           1.3731693765509461125e+4) *
                              r +
                          1.9715909503065514427e+3) *
                             r +
                         1.3314166789178437745e+2) *
                            r +
                        3.3871328727963666080e+0);
    const double den = (((((((5.2264952788528545610e+3 * r + 2.8729085735721942674e+4) * r +
                             3.9307895800092710610e+4) *
                                r +
                            2.1213794301586595867e+4) *
                               r +
                           5.3941960214247511077e+3) *
                              r +
                          6.8718700749205790830e+2) *
                             r +
                         4.2313330701600911252e+1) *
                            r +
                        1.0);
    return q * num / den;
  }
  double r = std::sqrt(-ExactLog(q < 0 ? p : 1 - p));
  double value = 0;
  if (r <= 5) {
    r = r - 1.6;
    value = (((((((7.74545014278341407640e-4 * r + 2.27238449892691845833e-2) * r +
                  2.41780725177450611770e-1) *
                     r +
                 1.27045825245236838258e+0) *
                    r +
                3.64784832476320460504e+0) *
                   r +
               5.76949722146069140550e+0) *
                  r +
              4.63033784615654529590e+0) *
                 r +
             1.42343711074968357734e+0) /
            (((((((1.05075007164441684324e-9 * r + 5.47593808499534494600e-4) * r +
                  1.51986665636164571966e-2) *
                     r +
                 1.48103976427480074590e-1) *
                    r +
                6.89767334985100004550e-1) *
                   r +
               1.67638483018380384940e+0) *
                  r +
              2.05319162663775882187e+0) *
                 r +
             1.0);
  } else {
    r = r - 5;
    value = (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r +
                  1.24266094738807843860e-3) *
                     r +
                 2.65321895265761230930e-2) *
                    r +
                2.96560571828504891230e-1) *
                   r +
               1.78482653991729133580e+0) *
                  r +
              5.46378491116411436990e+0) *
                 r +
             6.65790464350110377720e+0) /
            (((((((2.04426310338993978564e-15 * r + 1.42151175831644588870e-7) * r +
                  1.84631831751005468180e-5) *
                     r +
                 7.86869131145613259100e-4) *
                    r +
                1.48753612908506148525e-2) *
                   r +
               1.36929880922735805310e-1) *
                  r +
              5.99832206555887937690e-1) *
                 r +
             1.0);
  }
  return q < 0 ? -value : value;
}

}  // namespace xyzwsv
