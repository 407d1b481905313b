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
 * Phi(x) = erfc(-x / sqrt 2) / 2 by W. J. Cody's rational Chebyshev approximations of erf and
 * erfc ("Rational Chebyshev approximations for the error function", Math. Comp. 23, 631-638,
 * 1969; the coefficients and the order of evaluation of his CALERF, SPECFUN, ACM TOMS
 * Algorithm 715, 1993). With t = |x| / sqrt 2:
 *   t <= 0.46875:     erf(t) = t A(t^2) / B(t^2);
 *   0.46875 < t <= 4: erfc(t) = e^(-t^2) C(t) / D(t);
 *   t > 4:            erfc(t) = e^(-t^2) (1 / sqrt(pi) - t^-2 P(t^-2) / Q(t^-2)) / t.
 * The rational functions are within 1e-18 relatively of erf and erfc e^(t^2) (Cody's bound),
 * far below the double's 1.1e-16, so what is left is the rounding of the evaluation: Phi is
 * within a few units in the last place relatively, in both tails too, where 0.5 + phi(x)
 * times a series loses the small value to cancellation.
 *
 * The factor e^(-t^2) = e^(-x^2 / 2) amplifies an absolute error of its exponent into the same
 * relative error of Phi, and x^2 / 2 reaches 36: rounded once, it alone would cost up to 16
 * units. So, as Cody does, |x| is split into x_h, the nearest multiple of 1/16 (x_h^2 exact),
 * and the rest, x^2 = x_h^2 + (|x| - x_h)(|x| + x_h), the small second part rounded harmlessly;
 * the sum s of the two halved parts is then taken with its rounding error e (Dekker's exact
 * sum: the first part is the larger), and e^(s + e) = e^s (1 + e): one ExactExp instead of
 * Cody's two, which would cost as much as the series saved.
 * The rational parts are evaluated at the rounded t, which moves them by at most about its
 * own rounding. Beyond |x| = 8.5 Phi is within 1e-17 of 0 or 1 and is returned as exactly that.
 */
double NormalCdf(double x) {
  if (std::isnan(x)) return x;
  if (x < -kNormalCdfTail) return 0;
  if (x > kNormalCdfTail) return 1;
  const double y = std::fabs(x);
  const double t = y * kSqrtHalf;
  if (t <= 0.46875) {
    constexpr double kA[5] = {3.16112374387056560e00, 1.13864154151050156e02,
                              3.77485237685302021e02, 3.20937758913846947e03,
                              1.85777706184603153e-1};
    constexpr double kB[4] = {2.36012909523441209e01, 2.44024637934444173e02,
                              1.28261652607737228e03, 2.84423683343917062e03};
    const double t2 = t * t;
    double num = kA[4] * t2;
    double den = t2;
    for (int i = 0; i < 3; ++i) {
      num = (num + kA[i]) * t2;
      den = (den + kB[i]) * t2;
    }
    const double erf = t * (num + kA[3]) / (den + kB[3]);
    return x < 0 ? 0.5 - 0.5 * erf : 0.5 + 0.5 * erf;
  }
  // erfc(t) e^(t^2).
  double scaled = 0;
  if (t <= 4) {
    constexpr double kC[9] = {
        5.64188496988670089e-1, 8.88314979438837594e00, 6.61191906371416295e01,
        2.98635138197400131e02, 8.81952221241769090e02, 1.71204761263407058e03,
        2.05107837782607147e03, 1.23033935479799725e03, 2.15311535474403846e-8};
    constexpr double kD[8] = {1.57449261107098347e01, 1.17693950891312499e02,
                              5.37181101862009858e02, 1.62138957456669019e03,
                              3.29079923573345963e03, 4.36261909014324716e03,
                              3.43936767414372164e03, 1.23033935480374942e03};
    double num = kC[8] * t;
    double den = t;
    for (int i = 0; i < 7; ++i) {
      num = (num + kC[i]) * t;
      den = (den + kD[i]) * t;
    }
    scaled = (num + kC[7]) / (den + kD[7]);
  } else {
    constexpr double kP[6] = {3.05326634961232344e-1, 3.60344899949804439e-1,
                              1.25781726111229246e-1, 1.60837851487422766e-2,
                              6.58749161529837803e-4, 1.63153871373020978e-2};
    constexpr double kQ[5] = {2.56852019228982242e00, 1.87295284992346047e00,
                              5.27905102951428412e-1, 6.05183413124413191e-2,
                              2.33520497626869185e-3};
    constexpr double kOneOverSqrtPi = 5.6418958354775628695e-1;
    const double inverse2 = 1 / (t * t);
    double num = kP[5] * inverse2;
    double den = inverse2;
    for (int i = 0; i < 4; ++i) {
      num = (num + kP[i]) * inverse2;
      den = (den + kQ[i]) * inverse2;
    }
    scaled = (kOneOverSqrtPi - inverse2 * (num + kP[4]) / (den + kQ[4])) / t;
  }
  // -x^2 / 2 = high + low: high exact, low (below 0.28) with its one rounding. y > 0.66 here,
  // so yHigh >= 11/16: y - yHigh is exact (the two are within a factor of 2), and
  // |high| >= 0.23 is above |low| <= y / 32, as Dekker's exact sum needs.
  const double yHigh = NearestWhole(y * 16) / 16;
  const double high = -(yHigh * yHigh) / 2;
  const double low = -((y - yHigh) * (y + yHigh)) / 2;
  const double exponent = high + low;
  const double exponentError = low - (exponent - high);
  const double gauss = ExactExp(exponent);
  const double half = (gauss + gauss * exponentError) * scaled * 0.5;  // erfc(t) / 2
  return x < 0 ? half : 1 - half;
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
