// The Monte Carlo core, model-free: the generator against its published answers, our
// logarithm, exponential and normal quantile against the library's, the normal distribution
// function against high-precision values, and the propagation of distributions against the
// published examples of JCGM 101 and JCGM 102.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "colorimetry/forel_ule.h"
#include "uncertainty/counter_random.h"
#include "uncertainty/exact_functions.h"
#include "uncertainty/monte_carlo.h"

namespace xyzwsv {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The known-answer vectors of Random123 (kat_vectors) for philox4x32 with 10 rounds.
TEST(CounterRandom, PhiloxKnownAnswers) {
  struct Case {
    PhiloxBlock counter;
    std::array<std::uint32_t, 2> key;
    PhiloxBlock expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
      {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
       {0xffffffff, 0xffffffff},
       {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
      {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344},
       {0xa4093822, 0x299f31d0},
       {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Philox4x32(c.counter, c.key), c.expected);
}

// Rows and trials are independent streams: neighbouring keys and counters share no draws.
TEST(CounterRandom, StreamsOfRowsAndTrialsDiffer) {
  double a0, a1, b0, b1, c0, c1;
  RandomStream{7, 0}.UniformPair(0, 0, a0, a1);
  RandomStream{7, 1}.UniformPair(0, 0, b0, b1);
  RandomStream{7, 0}.UniformPair(1, 0, c0, c1);
  EXPECT_NE(a0, b0);
  EXPECT_NE(a0, c0);
  EXPECT_NE(a1, a0);
  for (const double u : {a0, a1, b0, b1, c0, c1}) {
    EXPECT_GT(u, 0);
    EXPECT_LT(u, 1);
  }
}

// Within a few ulps of the library (which is within an ulp of the exact value) over the
// whole range, the exponent's extremes and the places where the reductions switch included.
TEST(ExactFunctions, LogAndExpAgreeWithTheLibrary) {
  for (const double x : {1e-310, 2.2e-308, 1e-300, 1e-17, 0.001, 0.5, 0.7071067811865475,
                         0.7071067811865476, 0.9999999999, 1.0, 1.0000000001, 1.5, 2.0,
                         std::numbers::e, 10.0, 12345.678, 1e100, 1.7e308}) {
    EXPECT_NEAR(ExactLog(x), std::log(x), 4e-16 * std::fabs(std::log(x)) + 1e-300) << x;
  }
  EXPECT_EQ(ExactLog(1.0), 0.0);
  for (const double bad : {0.0, -1.0, kInfinity, kNaN}) EXPECT_TRUE(std::isnan(ExactLog(bad)));
  for (const double x :
       {-745.0, -700.0, -30.5, -1.0, -0.3465, 0.0, 1e-10, 0.3466, 1.0, 2.5, 88.7, 709.7}) {
    EXPECT_NEAR(ExactExp(x), std::exp(x), 6e-16 * std::exp(x)) << x;
  }
  // Either side of the smallest and largest normal powers of two the result is scaled by, and
  // results among the subnormals (within one of their units).
  for (const double x : {-744.0, -709.0, -708.4, -707.9, -707.6, 709.0, 709.5, 709.78}) {
    EXPECT_NEAR(ExactExp(x), std::exp(x),
                6e-16 * std::exp(x) + std::numeric_limits<double>::denorm_min())
        << x;
  }
}

TEST(ExactFunctions, CosineAndSineOfTurns) {
  for (const double turns : {-1.75, -0.5, -0.26, 0.0, 0.01, 0.125, 0.25, 0.4999, 0.5, 0.9, 3.3}) {
    double c = 0, s = 0;
    ExactCosSinOfTurns(turns, c, s);
    EXPECT_NEAR(c, std::cos(2 * kPi * turns), 2e-15) << turns;
    EXPECT_NEAR(s, std::sin(2 * kPi * turns), 2e-15) << turns;
  }
}

// Phi^-1 against the library's erfc: Phi(Phi^-1(p)) = p, in the centre, the tails and the
// switches of AS 241 (|p - 1/2| = 0.425 and r = 5).
TEST(ExactFunctions, NormalQuantileAndDistribution) {
  const auto phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  for (const double p : {1e-300, 1e-20, 1.3e-11, 1e-6, 0.02, 0.074, 0.075, 0.076, 0.3, 0.5, 0.6,
                         0.924, 0.925, 0.926, 0.975, 0.999999}) {
    const double z = NormalQuantile(p);
    const double back = p < 0.5 ? phi(z) : 1 - phi(-z);
    // A relative error e of z moves p by about z^2 e relatively.
    EXPECT_NEAR(back, p, 1e-15 * std::max(1.0, z * z) * std::min(p, 1 - p)) << p;
  }
  EXPECT_NEAR(NormalQuantile(0.975), 1.959963984540054, 1e-15);
  EXPECT_EQ(NormalQuantile(0.5), 0.0);
  for (const double bad : {0.0, 1.0, -0.5, kNaN}) EXPECT_TRUE(std::isnan(NormalQuantile(bad)));
  for (const double x : {-9.0, -8.4, -5.0, -1.96, -0.5, 0.0, 0.1, 1.0, 3.0, 8.4, 9.0}) {
    EXPECT_NEAR(NormalCdf(x), phi(x), 1e-15) << x;
  }
}

// Phi against values computed to 50 digits with mpmath (mpmath.ncdf, then rounded to the
// nearest double): the centre, both tails, each side of the switches between the rational
// pieces (t = |x| / sqrt 2 = 0.46875 and 4, the doubles either side of where the rounded t
// crosses), a split point of the exponent (|x| = 2.03125 = 32.5 / 16) and the cut at 8.5.
// The bound, 6 units of 2^-52 relative to Phi: the rational pieces are within 1e-18 of erf
// and erfc e^(t^2), so only the roundings count (two Horner sums of degree 8, the rounded
// t, e^x within 0.75 units, three products and the reference's own half unit); the largest
// error over 4e5 random arguments in [-8.5, 8.5] was 4.2 units, in the lower middle piece.
// Relative to Phi also in the lower tail: a sum 0.5 + ... would keep no digit there.
TEST(ExactFunctions, NormalCdfAgainstHighPrecisionValues) {
  const struct {
    double x;
    double phi;
  } cases[] = {
      {-8.5, 9.479534822203318e-18},
      {-8.49, 1.0331854986168628e-17},
      {-8.4, 2.2323931972880437e-17},
      {-8.25, 7.919726314642477e-17},
      {-8.0, 6.220960574271784e-16},
      {-7.96875, 8.014367044740579e-16},
      {-7.0, 1.279812543885835e-12},
      {-6.0, 9.86587645037698e-10},
      {-5.656854249492381, 7.708628950139992e-09},
      {-5.65685424949238, 7.708628950140032e-09},
      {-5.0, 2.866515718791939e-07},
      {-4.0, 3.1671241833119924e-05},
      {-3.0, 0.0013498980316300946},
      {-2.03125, 0.021114820317715284},
      {-2.0, 0.02275013194817921},
      {-1.0, 0.15865525393145705},
      {-0.6629126073623883, 0.253693263391031},
      {-0.6629126073623882, 0.25369326339103104},
      {-0.5, 0.3085375387259869},
      {-1e-300, 0.5},
      {0.0, 0.5},
      {1e-300, 0.5},
      {0.5, 0.6914624612740131},
      {0.6629126073623882, 0.746306736608969},
      {0.6629126073623883, 0.746306736608969},
      {1.0, 0.8413447460685429},
      {2.0, 0.9772498680518208},
      {2.03125, 0.9788851796822847},
      {3.0, 0.9986501019683699},
      {4.0, 0.9999683287581669},
      {5.0, 0.9999997133484281},
      {5.65685424949238, 0.999999992291371},
      {5.656854249492381, 0.999999992291371},
      {6.0, 0.9999999990134123},
      {7.0, 0.9999999999987201},
      {7.96875, 0.9999999999999992},
      {8.0, 0.9999999999999993},
      {8.25, 0.9999999999999999},
      {8.4, 1.0},
      {8.5, 1.0},
  };
  constexpr double kUnit = std::numeric_limits<double>::epsilon();  // 2^-52
  for (const auto& c : cases) EXPECT_NEAR(NormalCdf(c.x), c.phi, 6 * kUnit * c.phi) << c.x;
  // Beyond the cut exactly 0 and 1, which lets the class probabilities skip those limits.
  const double justBeyond = std::nextafter(kNormalCdfTail, kInfinity);
  for (const double x : {justBeyond, 40.0, kInfinity}) {
    EXPECT_EQ(NormalCdf(-x), 0.0) << x;
    EXPECT_EQ(NormalCdf(x), 1.0) << x;
  }
  EXPECT_TRUE(std::isnan(NormalCdf(kNaN)));
}

TEST(MonteCarloCore, CovarianceFactor) {
  // Full rank, a fully correlated pair (rank 2) and a negative-definite matrix.
  const Covariance3 full = {{4, 2, 0}, {2, 5, 1}, {0, 1, 3}};
  const Covariance3 correlated = {{1, 2, 0}, {2, 4, 0}, {0, 0, 9}};
  const Covariance3 notCovariance = {{1, 2, 0}, {2, 1, 0}, {0, 0, 1}};
  for (const Covariance3* cov : {&full, &correlated}) {
    Covariance3 lower;
    ASSERT_TRUE(FactorCovariance(*cov, lower));
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) sum += lower[i][k] * lower[j][k];
        EXPECT_NEAR(sum, (*cov)[i][j], 1e-12) << i << j;
      }
    }
  }
  Covariance3 lower;
  EXPECT_FALSE(FactorCovariance(notCovariance, lower));
}

// Shortest intervals, on the line and on the circle (across 0 degrees too).
TEST(MonteCarloCore, ShortestIntervalAndArc) {
  std::vector<double> line = {5, 1, 2, 3, 4, 100, 0, 6, 7, 8};  // q = 8: nine in a row
  const CoverageInterval interval = ShortestInterval(line, 0.8);
  EXPECT_EQ(interval.low, 0);
  EXPECT_EQ(interval.high, 8);
  std::vector<double> circle = {350, 355, 359, 1, 4, 8, 180, 12, 357, 2};
  const CoverageInterval arc = ShortestArc(circle, 0.8);
  EXPECT_EQ(arc.low, 350);
  EXPECT_EQ(arc.high, 12);
}

TEST(MonteCarloCore, NumericalTolerance) {
  EXPECT_EQ(NumericalTolerance(2.0, 2), 0.05);  // 20 x 10^-1
  EXPECT_EQ(NumericalTolerance(0.0235, 2), 0.0005);
  EXPECT_EQ(NumericalTolerance(35.0, 2), 0.5);
}

// JCGM 101 9.2: Y = X1 + X2 + X3 + X4 with independent inputs of expectation 0 and standard
// deviation 1, run by the adaptive procedure of 7.9. Published: u(y) = 2.0 and the 95 %
// interval [-3.92, 3.92] for normal inputs, [-3.88, 3.88] for rectangular ones (9.2.2, 9.2.3).
TEST(MonteCarloCore, JcgmAdditiveModelAdaptive) {
  struct Case {
    bool rectangular;
    double halfWidth;
  };
  for (const Case c : {Case{false, 3.92}, Case{true, 3.88}}) {
    const RandomStream stream{2008, 0};
    AdaptiveStopping stopping(1);
    std::vector<double> all;
    std::uint32_t trial = 0;
    while (trial < 2000000) {
      std::vector<double> run;
      for (std::uint32_t i = 0; i < AdaptiveStopping::kRunTrials; ++i, ++trial) {
        double z[4];
        if (c.rectangular) {
          double u[4];
          stream.UniformPair(trial, 0, u[0], u[1]);
          stream.UniformPair(trial, 1, u[2], u[3]);
          for (int k = 0; k < 4; ++k) z[k] = std::sqrt(3.0) * (2 * u[k] - 1);
        } else {
          DrawStandardNormals(stream, trial, 4, z);
        }
        run.push_back(z[0] + z[1] + z[2] + z[3]);
      }
      all.insert(all.end(), run.begin(), run.end());
      stopping.AddRun({SummariseRun(run)});
      if (stopping.Stable({MeanAndStandardDeviation(all).sd})) break;
    }
    const double u = MeanAndStandardDeviation(all).sd;
    const CoverageInterval interval = ShortestInterval(all, 0.95);
    const double delta = NumericalTolerance(u, 2);
    EXPECT_NEAR(u, 2.0, delta) << c.rectangular;
    EXPECT_NEAR(interval.low, -c.halfWidth, delta) << c.rectangular;
    EXPECT_NEAR(interval.high, c.halfWidth, delta) << c.rectangular;
    EXPECT_GE(stopping.Runs(), 2);
  }
}

// JCGM 102 9.2 (magnitude and phase of a complex quantity), applied to the chromaticity seen
// from E: real part x - 1/3, imaginary part y - 1/3, u = 0.01 each, phase the hue angle taken
// into (-pi, pi]. 10^6 trials; published Monte Carlo magnitude (mean and standard deviation)
// and phase (mean and standard deviation).
TEST(MonteCarloCore, JcgmMagnitudeAndPhase) {
  struct Case {
    double re, correlation;
    double magnitude, uMagnitude, phase, uPhase;
  };
  const Case cases[] = {
      {0.001, 0.0, 0.013, 0.007, 0.0, 1.744},
      {0.001, 0.9, 0.012, 0.008, -0.556, 1.599},
      {0.010, 0.9, 0.015, 0.008, -0.343, 0.903},
  };
  for (const Case& c : cases) {
    const double mean[3] = {c.re, 0, 0};
    const double v = 0.01 * 0.01;
    const Covariance3 cov = {{v, c.correlation * v, 0}, {c.correlation * v, v, 0}, {0, 0, 0}};
    Covariance3 lower;
    ASSERT_TRUE(FactorCovariance(cov, lower));
    std::vector<double> magnitudes, phases;
    const RandomStream stream{102, 0};
    for (std::uint32_t trial = 0; trial < 1000000; ++trial) {
      double z[3], q[3];
      DrawStandardNormals(stream, trial, 3, z);
      CorrelatedDraw(mean, lower, z, q);
      magnitudes.push_back(std::sqrt(q[0] * q[0] + q[1] * q[1]));
      const double degrees = HueAngleDegrees(q[0], q[1]);
      const double folded = degrees > 180 ? degrees - 360 : degrees;
      phases.push_back(folded * kPi / 180);
    }
    const MeanAndSd m = MeanAndStandardDeviation(magnitudes);
    const MeanAndSd p = MeanAndStandardDeviation(phases);
    EXPECT_NEAR(m.mean, c.magnitude, 0.0005) << c.re << ' ' << c.correlation;
    EXPECT_NEAR(m.sd, c.uMagnitude, 0.0005) << c.re << ' ' << c.correlation;
    EXPECT_NEAR(p.mean, c.phase, 0.005) << c.re << ' ' << c.correlation;
    EXPECT_NEAR(p.sd, c.uPhase, 0.002) << c.re << ' ' << c.correlation;
  }
}

}  // namespace
}  // namespace xyzwsv
