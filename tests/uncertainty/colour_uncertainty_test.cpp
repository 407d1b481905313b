// The uncertainty of a characterisation: the linear method against the published linear
// values, exact zeros where an error cancels, agreement of the two methods far from the hard
// places, the Monte Carlo method where the model is not smooth, and the same digits from
// every order and thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "colorimetry/forel_ule_tables.h"
#include "uncertainty/colour_uncertainty.h"
#include "uncertainty/exact_functions.h"

namespace xyzwsv {
namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180;

UncertaintyRequest Tristimulus(double X, double Y, double Z, double u, double r = 0) {
  const double values[3] = {X, Y, Z};
  const double us[3] = {u, u, u};
  const double rs[3] = {r, r, r};
  return UncertaintyRequestFor(UncertaintyInput::kTristimulus, values, us, rs);
}

UncertaintyRequest Chromaticity(double x, double y, double ux, double uy, double r) {
  const double values[3] = {x, y, 50};
  const double us[3] = {ux, uy, 0};
  const double rs[3] = {r, 0, 0};
  return UncertaintyRequestFor(UncertaintyInput::kChromaticity, values, us, rs);
}

// JCGM 102 9.2's linear phase uncertainty, with the phase as the hue angle around E: u = 0.01
// at a distance of 0.001 gives 10 rad; at 0.01 with r = 0.9, 1.000 rad.
TEST(ColourUncertainty, LinearPhaseOfThePublishedExample) {
  struct Case {
    double re, correlation, uPhase;
  };
  for (const Case c : {Case{0.001, 0.0, 10.0}, Case{0.01, 0.9, 1.000}}) {
    UncertaintyRequest request = Chromaticity(1.0 / 3 + c.re, 1.0 / 3, 0.01, 0.01, c.correlation);
    request.method = UncertaintyMethod::kLinear;
    ColourUncertainty r;
    ASSERT_TRUE(PropagateUncertainty(request, r));
    EXPECT_EQ(r.method, UncertaintyMethod::kLinear);
    EXPECT_NEAR(r.alphaSd * kRadiansPerDegree, c.uPhase, c.uPhase * 1e-4) << c.re;
    EXPECT_NEAR(r.uX, 0.01, 1e-9);
  }
}

// An error common to X, Y and Z (a fully correlated multiplicative error, e.g. of a
// spectrum's scale) changes only the luminance: x, y, the wavelength, the purities and the
// hue angle have no uncertainty, by either method; W, S and V keep theirs.
TEST(ColourUncertainty, CommonFactorLeavesChromaticityExact) {
  const double xyz[3] = {55.0609, 84.1342, 8.3757};
  for (const UncertaintyMethod method :
       {UncertaintyMethod::kLinear, UncertaintyMethod::kMonteCarlo}) {
    UncertaintyRequest request = Tristimulus(xyz[0], xyz[1], xyz[2], 0);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) request.covariance[i][j] = 0.02 * xyz[i] * 0.02 * xyz[j];
    }
    request.method = method;
    request.trials = 20000;
    ColourUncertainty r;
    ASSERT_TRUE(PropagateUncertainty(request, r));
    EXPECT_LT(r.uX, 1e-12);
    EXPECT_LT(r.uY, 1e-12);
    EXPECT_LT(r.uLambda, 1e-9);
    EXPECT_LT(r.uPe, 1e-12);
    EXPECT_LT(r.alphaSd, 1e-6);
    EXPECT_GT(r.uS, 1e-3);
    EXPECT_EQ(r.pSpectral, 1);
  }
}

// Far from every hard place the linear method is valid, and JCGM 101's clause 8 comparison
// with the Monte Carlo method passes; the standard uncertainties agree closely. (The
// comparison is strict: with u = 0.2 the curvature of pe shifts its interval by more than
// half a unit of the second digit of u(pe), and the comparison rightly fails.)
TEST(ColourUncertainty, LinearAndMonteCarloAgreeWhereSmooth) {
  struct Case {
    double X, Y, Z, u, r;
  };
  const Case cases[] = {
      {55.0609, 84.1342, 8.3757, 0.05, 0},  // yellow-green, 561 nm
      {40, 20, 60, 0.05, 0.5},              // purple, correlated inputs
      {20, 30, 60, 0.04, 0.3},              // blue
  };
  for (const Case& c : cases) {
    UncertaintyRequest request = Tristimulus(c.X, c.Y, c.Z, c.u, c.r);
    ColourUncertainty linear;
    ASSERT_TRUE(PropagateUncertainty(request, linear));
    EXPECT_EQ(linear.method, UncertaintyMethod::kLinear) << c.X;
    EXPECT_EQ(linear.limit, LinearLimit::kNone) << c.X;
    request.method = UncertaintyMethod::kMonteCarlo;
    ColourUncertainty mc;
    ASSERT_TRUE(PropagateUncertainty(request, mc));
    EXPECT_EQ(mc.method, UncertaintyMethod::kMonteCarlo);
    EXPECT_EQ(mc.limit, LinearLimit::kRequested);
    EXPECT_GE(mc.trials, 20000u);
    EXPECT_EQ(mc.linearAgrees, 1) << c.X;
    EXPECT_NEAR(mc.uX, linear.uX, 0.03 * linear.uX) << c.X;
    EXPECT_NEAR(mc.uY, linear.uY, 0.03 * linear.uY) << c.X;
    EXPECT_NEAR(mc.rXY, linear.rXY, 0.03) << c.X;
    EXPECT_NEAR(mc.uLambda, linear.uLambda, 0.05 * linear.uLambda) << c.X;
    EXPECT_NEAR(mc.uW, linear.uW, 0.05 * linear.uW) << c.X;
    EXPECT_NEAR(mc.uV, linear.uV, 0.05 * linear.uV) << c.X;
    EXPECT_NEAR(mc.alphaSd, linear.alphaSd, 0.05 * linear.alphaSd) << c.X;
  }
}

// Linear FU probabilities: Phi((b - alpha) / u) - Phi((a - alpha) / u) over each class's
// limits, computed here with the library's erfc; and the Monte Carlo frequencies of a colour
// whose hue angle straddles a limit agree with them within sampling error.
TEST(ColourUncertainty, ForelUleProbabilitiesFollowTheNormalDistribution) {
  const auto phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  const double limit = kForelUleScale[9].lowerDeg;  // between FU 10 and FU 11
  for (const double offset : {-0.8, 0.0, 0.3, 2.0}) {
    const double alpha = limit + offset;
    const double u = 0.7;
    const std::array<double, kFuClassSlots> p = ForelUleClassProbabilities(alpha, u);
    double total = 0;
    for (int k = 1; k <= kForelUleClassCount; ++k) {
      const double a = k == 21 ? 0 : kForelUleScale[k - 1].lowerDeg;
      const double b = k == 1 ? kForelUleScale[0].upperDeg : kForelUleScale[k - 2].lowerDeg;
      EXPECT_NEAR(p[k], phi((b - alpha) / u) - phi((a - alpha) / u), 2e-15) << k;
      total += p[k];
    }
    EXPECT_NEAR(p[0] + total, 1, 1e-15);
    EXPECT_NEAR(p[10] + p[11], 1, 1e-9) << offset;
  }
  // A hue near red wraps across 0 degrees: below it there is no class.
  const std::array<double, kFuClassSlots> red = ForelUleClassProbabilities(0.5, 1.0);
  EXPECT_NEAR(red[0], phi(-0.5), 1e-12);
  EXPECT_NEAR(red[21], 1 - phi(-0.5), 1e-9);

  // A green water colour right at a class limit: the Monte Carlo method is chosen, and its
  // class frequencies agree with the normal probabilities of the linear hue angle.
  const double radius = 0.08;
  const double angle = limit * kRadiansPerDegree;
  // cos and sin only place the test colour; the engine's hue angle is what is compared.
  const double values[3] = {1.0 / 3 + radius * std::cos(angle), 1.0 / 3 + radius * std::sin(angle),
                            30};
  const double us[3] = {0.001, 0.001, 0};
  const double rs[3] = {0, 0, 0};
  UncertaintyRequest request =
      UncertaintyRequestFor(UncertaintyInput::kChromaticity, values, us, rs);
  request.trials = 200000;
  ColourUncertainty mc;
  ASSERT_TRUE(PropagateUncertainty(request, mc));
  EXPECT_EQ(mc.limit, LinearLimit::kNearClassLimit);
  request.method = UncertaintyMethod::kLinear;
  ColourUncertainty linear;
  ASSERT_TRUE(PropagateUncertainty(request, linear));
  for (int k = 0; k < kFuClassSlots; ++k) {
    const double p = linear.fuProbability[k];
    EXPECT_NEAR(mc.fuProbability[k], p, 4 * std::sqrt(p * (1 - p) / 200000) + 1e-9) << k;
  }
  EXPECT_EQ(mc.fuSet, (1u << 10) | (1u << 11));
}

// The class probabilities leave out the terms that are exactly 0 or 1 (far in the normal
// tails); they must keep every bit of the full sum of Phi over each limit and all three turns:
// hues near 0 and 360 degrees (the turns count), spreads from far narrower than a class to
// wider than the circle, a hue on a limit.
TEST(ColourUncertainty, ForelUleProbabilitiesKeepTheFullSumsBits) {
  const auto fullSum = [](double alpha, double u) {
    double limit[kFuClassSlots] = {kForelUleScale[0].upperDeg};
    for (int k = 1; k < kForelUleClassCount; ++k) limit[k] = kForelUleScale[k - 1].lowerDeg;
    double below[kFuClassSlots];
    for (int k = 0; k < kFuClassSlots; ++k) {
      below[k] = 0;
      for (const double turn : {-360.0, 0.0, 360.0}) {
        below[k] = below[k] + NormalCdf((limit[k] + turn - alpha) / u);
      }
    }
    std::array<double, kFuClassSlots> p{};
    for (int k = 1; k <= kForelUleClassCount; ++k) p[k] = below[k - 1] - below[k];
    return p;
  };
  for (const double alpha : {0.0, 0.4, 3.0, kForelUleScale[9].lowerDeg, 100.0,
                             kForelUleScale[0].upperDeg - 1e-9, 300.0, 359.7}) {
    for (const double u : {1e-4, 0.05, 0.7, 4.0, 30.0, 200.0, 1e5}) {
      const std::array<double, kFuClassSlots> p = ForelUleClassProbabilities(alpha, u);
      const std::array<double, kFuClassSlots> full = fullSum(alpha, u);
      for (int k = 1; k <= kForelUleClassCount; ++k) {
        EXPECT_EQ(p[k], full[k]) << "alpha " << alpha << ", u " << u << ", FU" << k;
      }
    }
  }
}

// The smallest set holding 95 %: the most likely classes first, the lower class first on a
// tie, the probabilities summed in that order; what cannot be ordered (NaN, below 0) or holds
// nothing leaves the same choice to the plain search over all classes.
TEST(ColourUncertainty, MostLikelyClassesTakenInOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> probabilities;  // the rest 0
    int likely;
    std::vector<int> set;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"one class holds it", {{3, 0.97}, {4, 0.03}}, 3, {3}},
      {"a tie for the first place: the lower class", {{9, 0.5}, {2, 0.5}}, 2, {2, 9}},
      {"a tie at the end: the lower class, and no more",
       {{1, 0.75}, {9, 0.25}, {4, 0.25}},
       1,
       {1, 4}},
      {"less likely classes after more likely ones",
       {{20, 0.125}, {0, 0.0625}, {6, 0.8125}},
       6,
       {0, 6, 20}},
      {"nothing: every class, the first the most likely", {}, 0, {}},
      {"a NaN among them, never more likely than another",
       {{5, 0.5}, {7, nan}, {8, 0.5}},
       5,
       {5, 8}},
      {"a value below 0 among them", {{5, 0.9}, {7, -1e-17}, {8, 0.1}}, 5, {5, 8}},
  };
  for (const Case& c : cases) {
    ColourUncertainty r;
    r.fuProbability.fill(0);
    for (const auto& [k, p] : c.probabilities) r.fuProbability[static_cast<std::size_t>(k)] = p;
    FillMostLikelyClasses(r);
    std::uint32_t set = 0;
    for (const int k : c.set) set |= 1u << k;
    if (c.set.empty()) set = (1u << kFuClassSlots) - 1;
    EXPECT_EQ(r.fuLikely, c.likely) << c.what;
    EXPECT_EQ(r.fuSet, set) << c.what;
  }
}

// Where the linear method fails, the Monte Carlo method says why and reports the hue on the
// circle: near the white point the hue spreads over every direction; at the violet end of the
// purple line the samples fall on both branches.
TEST(ColourUncertainty, HardPlacesGoToMonteCarlo) {
  {
    UncertaintyRequest request = Chromaticity(1.0 / 3 + 0.001, 1.0 / 3, 0.01, 0.01, 0);
    ColourUncertainty r;
    ASSERT_TRUE(PropagateUncertainty(request, r));
    EXPECT_EQ(r.method, UncertaintyMethod::kMonteCarlo);
    EXPECT_EQ(r.limit, LinearLimit::kWhiteInRegion);
    EXPECT_GT(r.pPurple, 0.2);
    EXPECT_GT(r.pSpectral, 0.5);
    EXPECT_GT(r.alphaSd, 60);
    EXPECT_GE(r.trials, 20000u);
  }
  {
    // 380 nm seen from E: (0.1741, 0.0050); a colour halfway there.
    UncertaintyRequest request =
        Chromaticity((1.0 / 3 + 0.1741) / 2, (1.0 / 3 + 0.0050) / 2, 0.004, 0.004, 0);
    ColourUncertainty r;
    ASSERT_TRUE(PropagateUncertainty(request, r));
    EXPECT_EQ(r.limit, LinearLimit::kNearPurpleLineEnd);
    EXPECT_GT(r.pPurple, 0.2);
    EXPECT_GT(r.pSpectral, 0.2);
    EXPECT_NEAR(r.pPurple + r.pSpectral + r.pNoHue, 1, 1e-12);
    EXPECT_TRUE(std::isnan(r.uLambda));
    // The arc of the hue direction runs over both branches.
    EXPECT_TRUE(r.lambdaArcCrossesBranches);
  }
}

// Each place where the linear method does not hold is found and named: the chromaticities
// lie on the rays from E to 700 nm (0.7347, 0.2653) and to 620 nm (0.6915, 0.3083).
TEST(ColourUncertainty, EachHardPlaceIsNamed) {
  struct Case {
    double x, y, u;
    LinearLimit limit;
  };
  const Case cases[] = {
      {0.574153, 0.292513, 0.002, LinearLimit::kNearRedFold},  // 60 % of the way to 700 nm
      {0.680755, 0.309051, 0.003, LinearLimit::kNearLocus},    // 97 % of the way to 620 nm
      {0.500000, 0.318000, 0.001, LinearLimit::kNone},         // an orange far from all
      {1.0 / 3, 1.0 / 3, 0.001, LinearLimit::kNoHue},          // E itself
  };
  for (const Case& c : cases) {
    UncertaintyRequest request = Chromaticity(c.x, c.y, c.u, c.u, 0);
    request.trials = 2000;
    ColourUncertainty r;
    ASSERT_TRUE(PropagateUncertainty(request, r));
    EXPECT_EQ(r.limit, c.limit) << c.x << ' ' << c.y;
    EXPECT_EQ(r.method, c.limit == LinearLimit::kNone ? UncertaintyMethod::kLinear
                                                      : UncertaintyMethod::kMonteCarlo);
  }
}

bool SameBits(const ColourUncertainty& a, const ColourUncertainty& b) {
  const double av[] = {a.uX,    a.uY,     a.rXY, a.uLambda, a.lambdaLow, a.lambdaHigh, a.pPurple,
                       a.peLow, a.peHigh, a.uW,  a.uS,      a.uV,        a.alphaSd,    a.alphaLow};
  const double bv[] = {b.uX,    b.uY,     b.rXY, b.uLambda, b.lambdaLow, b.lambdaHigh, b.pPurple,
                       b.peLow, b.peHigh, b.uW,  b.uS,      b.uV,        b.alphaSd,    b.alphaLow};
  return std::memcmp(av, bv, sizeof av) == 0 && a.trials == b.trials &&
         a.fuProbability == b.fuProbability;
}

// A colour's draws depend on (seed, row) alone: computed alone, in reverse order or on
// several threads at once, every row gives the same bits; another seed gives others.
TEST(ColourUncertainty, SameSeedSameDigitsInAnyOrder) {
  constexpr int kRows = 6;
  const auto request = [](int row, std::uint64_t seed) {
    UncertaintyRequest r = Tristimulus(30 + row, 40, 20 + 2 * row, 0.3);
    r.method = UncertaintyMethod::kMonteCarlo;
    r.trials = 20000;
    r.stream = {seed, static_cast<std::uint64_t>(row)};
    return r;
  };
  std::vector<ColourUncertainty> forward(kRows), backward(kRows), threaded(kRows);
  for (int row = 0; row < kRows; ++row) PropagateUncertainty(request(row, 11), forward[row]);
  for (int row = kRows - 1; row >= 0; --row) PropagateUncertainty(request(row, 11), backward[row]);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      for (int row = t; row < kRows; row += 3)
        PropagateUncertainty(request(row, 11), threaded[row]);
    });
  }
  for (std::thread& t : threads) t.join();
  for (int row = 0; row < kRows; ++row) {
    EXPECT_TRUE(SameBits(forward[row], backward[row])) << row;
    EXPECT_TRUE(SameBits(forward[row], threaded[row])) << row;
  }
  ColourUncertainty other;
  PropagateUncertainty(request(0, 12), other);
  EXPECT_FALSE(SameBits(forward[0], other));
}

TEST(ColourUncertainty, RefusesWhatIsNoCovariance) {
  UncertaintyRequest request = Tristimulus(30, 40, 20, 0.3);
  request.covariance[0][1] = 1;  // not symmetric
  ColourUncertainty r;
  EXPECT_FALSE(PropagateUncertainty(request, r));
  request = Tristimulus(30, 40, 20, 0.3);
  request.covariance[0][0] = -1;
  EXPECT_FALSE(PropagateUncertainty(request, r));
  request = Tristimulus(30, 40, 20, 0.3);
  request.trials = kMaxTrials + 1;
  EXPECT_FALSE(PropagateUncertainty(request, r));
}

}  // namespace
}  // namespace xyzwsv
