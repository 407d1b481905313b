// XYZ -> x, y, lambda, boundary point, yS, yV, W, S, V after Zarev.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "colorimetry/characterisation.h"
#include "tests/support/fixed_text.h"

namespace xyzwsv {
namespace {

using testing_support::Fixed;

// Runs Characterise over worked colours, equal-valued inputs, failing inputs and floods of
// arbitrary doubles, and checks the return value against the record it fills. Constant tables
// drive the first tests: each row supplies X, Y, Z and the expected outcome, and a trace names the
// row when an expectation fails. Later tests turn to properties instead of fixed numbers, such as
// the geometry of the two boundary points, the reuse of one record and the agreement between
// outcome and fields. The two constants here feed the failure table, the reuse test and the list
// of special values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Worked chromatic results; nullptr skips a field the worked value does not give.
struct ChromaticCase {
  const char* what;
  double X, Y, Z;
  // Also selects the expected message, since the test compares rec.message with OutcomeText of
  // this value.
  Outcome outcome;
  // 1 when the boundary point lies on the purple line; lambda is then the complementary wavelength
  // with a minus sign.
  std::int64_t purple;
  const char* x;       // 5 decimals
  const char* y;       // 5 decimals
  const char* lambda;  // 4 decimals
  const char* edgeX;   // 5 decimals
  const char* edgeY;   // 5 decimals
  const char* yS;      // 4 decimals
  const char* yV;      // 4 decimals
  const char* W;       // 4 decimals
  const char* S;       // 4 decimals
  const char* V;       // 4 decimals
};

// The green row shows how the columns hang together: the sum is 147.5708, so x = 55.0609 /
// 147.5708 = 0.37312. V = yS / yV = 76.0342 / 91.2775 = 0.8330, W = (84.1342 - 76.0342) / 100 =
// 0.0810, and S is the rest, 1 - 0.0810 - 0.8330 = 0.0860. In the third row V exceeds 1 and W and
// S are negative, yet the call still succeeds, with a range outcome.
const ChromaticCase kChromaticCases[] = {
    {"green preset", 55.0609, 84.1342, 8.3757, Outcome::kNone, 0, "0.37312", "0.57013", "561.1000",
     "0.38096", "0.61681", "76.0342", "91.2775", "0.0810", "0.0860", "0.8330"},
    {"purple straight below E", 40, 20, 60, Outcome::kNone, 1, "0.33333", "0.16667", "-554.4362",
     "0.33333", "0.07891", "6.2030", "13.3555", "0.1380", "0.3976", "0.4645"},
    {"beyond the spectral locus", 0, 100, 0, Outcome::kOutsideObjectColours, 0, "0.00000",
     "1.00000", "521.1204", nullptr, nullptr, nullptr, "73.0553", "-0.1105", "-0.4096", "1.5201"},
    {"chromaticity of the 700 nm point", 73.469, 26.531, 0, Outcome::kNone, 1, "0.73469", "0.26531",
     "-493.8833", nullptr, nullptr, nullptr, "34.3896", nullptr, "0.2285", "0.7715"},
};

TEST(Characterise, WorkedChromaticColours) {
  for (const ChromaticCase& c : kChromaticCases) {
    SCOPED_TRACE(c.what);
    Characterisation rec;
    // ASSERT leaves the whole test on failure, so later rows are not run after a row that
    // Characterise rejects.
    ASSERT_TRUE(Characterise(c.X, c.Y, c.Z, rec)) << rec.message;
    EXPECT_EQ(rec.ok, 1);
    EXPECT_EQ(rec.outcome, c.outcome);
    EXPECT_EQ(rec.message, OutcomeText(c.outcome));
    EXPECT_EQ(rec.purple, c.purple);
    EXPECT_EQ(rec.Y, c.Y);
    const struct {
      const char* name;
      double value;
      int decimals;
      const char* expected;
    } fields[] = {
        {"x", rec.x, 5, c.x},
        {"y", rec.y, 5, c.y},
        {"lambda", rec.lambda, 4, c.lambda},
        {"edgeX", rec.edgeX, 5, c.edgeX},
        {"edgeY", rec.edgeY, 5, c.edgeY},
        {"yS", rec.yS, 4, c.yS},
        {"yV", rec.yV, 4, c.yV},
        {"W", rec.W, 4, c.W},
        {"S", rec.S, 4, c.S},
        {"V", rec.V, 4, c.V},
    };
    // Values are compared as text at the table's own precision, so a computed value passes when it
    // prints to the same decimals. The name is streamed because every field fails on this one
    // line.
    for (const auto& f : fields) {
      if (f.expected != nullptr) {
        EXPECT_EQ(Fixed(f.value, f.decimals), f.expected) << f.name;
      }
    }
    // The three contents always make up the whole.
    EXPECT_NEAR(rec.W + rec.S + rec.V, 1.0, 1e-12);
  }
}

// Covers the W that the 700 nm row above skips. W comes out just below 0, but by less than 1e-7,
// and the outcome must still be kNone. An exact W < 0 range check in Characterise would break
// this.
TEST(Characterise, RedEndPointStaysInsideTheObjectColourRangeByAHair) {
  Characterisation rec;
  ASSERT_TRUE(Characterise(73.469, 26.531, 0, rec));
  EXPECT_LT(rec.W, 0);
  EXPECT_GT(rec.W, -1e-7);
  EXPECT_EQ(rec.outcome, Outcome::kNone);
  EXPECT_EQ(rec.message, "");
}

TEST(Characterise, AchromaticColoursHaveNoHue) {
  struct Case {
    double value;
    double W, S;
  };
  // With equal X, Y, Z the white content is value / 100 and black takes the rest: 200 gives W = 2
  // and S = 1 - 2 = -1.
  const Case cases[] = {{50, 0.5, 0.5}, {200, 2, -1}};  // no range warning on this path
  for (const Case& c : cases) {
    Characterisation rec;
    ASSERT_TRUE(Characterise(c.value, c.value, c.value, rec)) << c.value;
    EXPECT_EQ(rec.ok, 1);
    EXPECT_EQ(rec.outcome, Outcome::kAchromatic);
    EXPECT_EQ(rec.W, c.W);
    EXPECT_EQ(rec.S, c.S);
    EXPECT_EQ(rec.V, 0);
    EXPECT_EQ(rec.yS, 0);
    EXPECT_EQ(rec.yV, 0);
    EXPECT_EQ(rec.lambda, 0);
    EXPECT_EQ(rec.purple, 0);
    EXPECT_EQ(rec.edgeX, 0);
    EXPECT_EQ(Fixed(rec.x, 5), "0.33333");
  }
}

// Failures and their traces in the record. NaN expectations compare "is NaN".
struct FailureCase {
  // Only x, y and yV have columns, because they are the only numbers a failed call in this table
  // may leave behind; the test requires the other numeric fields it reads to be 0.
  const char* what;
  double X, Y, Z;
  Outcome outcome;
  double x, y, yV;
};

// The rows follow the order of the checks. Negative input fails before x and y are stored. An
// infinite X gives x = inf / inf = NaN but y = 5 / inf = 0, hence kZeroY; three times 1e308
// overflows the sum to infinity with the same effect on y. A NaN is neither below 0 nor equal to
// 0, so it passes both checks and ends as kNoIntersection, where yV is -1.
const FailureCase kFailureCases[] = {
    {"all zero", 0, 0, 0, Outcome::kInvalidInput, 0, 0, 0},
    {"negative X", -1, 5, 5, Outcome::kInvalidInput, 0, 0, 0},
    {"negative Z", 5, 5, -1e-300, Outcome::kInvalidInput, 0, 0, 0},
    {"negative infinity", -kInf, 5, 5, Outcome::kInvalidInput, 0, 0, 0},
    {"no luminance", 10, 0, 10, Outcome::kZeroY, 0.5, 0, 0},
    {"X infinite", kInf, 5, 5, Outcome::kZeroY, kNaN, 0, 0},
    {"Z infinite", 5, 5, kInf, Outcome::kZeroY, 0, 0, 0},
    {"sum overflows", 1e308, 1e308, 1e308, Outcome::kZeroY, 0, 0, 0},
    {"Y infinite", 5, kInf, 5, Outcome::kNoIntersection, 0, kNaN, -1},
    {"NaN X", kNaN, 5, 5, Outcome::kNoIntersection, kNaN, kNaN, -1},
    {"NaN Y", 5, kNaN, 5, Outcome::kNoIntersection, kNaN, kNaN, -1},
    {"NaN Z", 5, 5, kNaN, Outcome::kNoIntersection, kNaN, kNaN, -1},
};

// NaN compares unequal even to itself, so EXPECT_EQ could never confirm an expected NaN. The
// reverse case needs no branch: an unexpected NaN fails the plain comparison.
void ExpectSame(double actual, double expected, const char* field) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << field << " = " << actual;
  } else {
    EXPECT_EQ(actual, expected) << field;
  }
}

TEST(Characterise, FailuresLeaveOnlyTheirTraces) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(c.what);
    Characterisation rec;
    EXPECT_FALSE(Characterise(c.X, c.Y, c.Z, rec));
    EXPECT_EQ(rec.ok, 0);
    EXPECT_EQ(rec.outcome, c.outcome);
    EXPECT_EQ(rec.message, OutcomeText(c.outcome));
    ExpectSame(rec.x, c.x, "x");
    ExpectSame(rec.y, c.y, "y");
    ExpectSame(rec.yV, c.yV, "yV");
    for (double untouched : {rec.lambda, rec.edgeX, rec.edgeY, rec.oppositeX, rec.oppositeY,
                             rec.oppositeLambda, rec.yS, rec.W, rec.S, rec.V})
      EXPECT_EQ(untouched, 0);
    EXPECT_EQ(rec.purple, 0);
    EXPECT_EQ(rec.oppositePurple, 0);
  }
}

// Finite inputs of extreme magnitude whose computation overflows or divides by a vanishing
// y: a record with an infinity or a NaN is no result, whatever the steps before said.
TEST(Characterise, ANumberThatIsNotFiniteIsNoResult) {
  // 5e-324 is the smallest positive double, so in the first row y is about 5e-324 as well and
  // dividing by it overflows. It is still not 0, which is why the outcome is kNotComputable and
  // not kZeroY.
  const struct {
    const char* what;
    double X, Y, Z;
  } cases[] = {
      {"the smallest Y beside a chromatic colour", 0, 5e-324, 1},
      {"the largest Y alone", 0, 1.7976931348623157e308, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Characterisation rec;
    EXPECT_FALSE(Characterise(c.X, c.Y, c.Z, rec));
    EXPECT_EQ(rec.ok, 0);
    EXPECT_EQ(rec.outcome, Outcome::kNotComputable);
  }
  // A huge but computable colour stays a result.
  Characterisation rec;
  // The sum, 4e300, stays below the double limit of about 1.8e308, so size alone must not cause a
  // rejection.
  EXPECT_TRUE(Characterise(1e300, 2e300, 1e300, rec)) << rec.message;
}

// The opposite boundary point G is the second point of the same search: for a purple it
// is the locus point of the complementary wavelength, otherwise on the locus or the purple
// line opposite R; E lies between R and G.
TEST(Characterise, KeepsTheOppositeBoundaryPoint) {
  // The rows cover both kinds of opposite point: 0 expects it on the spectral locus, 1 on the
  // purple line.
  const struct {
    double X, Y, Z;
    std::int64_t oppositePurple;
  } cases[] = {{40, 20, 60, 0}, {55.0609, 84.1342, 8.3757, 1}, {20, 30, 80, 0}, {0, 100, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    Characterisation rec;
    ASSERT_TRUE(Characterise(c.X, c.Y, c.Z, rec));
    EXPECT_EQ(rec.oppositePurple, c.oppositePurple);
    if (rec.purple != 0) {
      // For 40, 20, 60 lambda is -554.4362, so the opposite point must carry +554.4362. The
      // comparison is exact, so both have to come from the same computed wavelength.
      EXPECT_EQ(rec.oppositeLambda, -rec.lambda);
    }
    // A point on the purple line has no wavelength of its own and reports 0; a point on the locus
    // must report a nonzero one.
    EXPECT_EQ(rec.oppositeLambda == 0, rec.oppositePurple != 0);
    // Both points are taken relative to E at (1/3, 1/3). A cross product of 0 then means one line
    // through E, and a negative dot product means opposite directions.
    const double rx = rec.edgeX - 1.0 / 3, ry = rec.edgeY - 1.0 / 3;
    const double gx = rec.oppositeX - 1.0 / 3, gy = rec.oppositeY - 1.0 / 3;
    EXPECT_NEAR(rx * gy - ry * gx, 0, 1e-12);  // on one line through E
    EXPECT_LT(rx * gx + ry * gy, 0);           // on opposite sides of E
  }
}

TEST(Characterise, NegativeZeroIsAcceptedAsZero) {
  Characterisation rec;
  ASSERT_TRUE(Characterise(-0.0, 5, 5, rec));
  // -0.0 == 0 holds, so the equality below cannot see the sign; signbit shows that x = -0.0 / 10
  // keeps it.
  EXPECT_TRUE(std::signbit(rec.x));
  EXPECT_EQ(rec.x, 0);
  EXPECT_EQ(rec.y, 0.5);
  EXPECT_EQ(rec.outcome, Outcome::kOutsideObjectColours);
}

// The order of calls matters: each one follows a call that filled fields the next outcome must not
// show. The chromatic call sets lambda, edge point and yV, which the grey must clear, and the NaN
// call leaves NaN and -1 behind before the last success.
TEST(Characterise, ReusedRecordKeepsNothingOfThePreviousCall) {
  Characterisation rec;
  ASSERT_TRUE(Characterise(0, 100, 0, rec));
  ASSERT_EQ(rec.outcome, Outcome::kOutsideObjectColours);
  ASSERT_NE(rec.lambda, 0);

  ASSERT_TRUE(Characterise(50, 50, 50, rec));
  EXPECT_EQ(rec.outcome, Outcome::kAchromatic);
  EXPECT_EQ(rec.lambda, 0);
  EXPECT_EQ(rec.edgeX, 0);
  EXPECT_EQ(rec.yV, 0);

  EXPECT_FALSE(Characterise(kNaN, 1, 1, rec));
  ASSERT_TRUE(Characterise(40, 20, 60, rec));
  EXPECT_EQ(rec.outcome, Outcome::kNone);
  EXPECT_EQ(rec.message, "");
  EXPECT_EQ(rec.ok, 1);
  EXPECT_EQ(rec.purple, 1);
}

// Whatever doubles arrive, the record ends in one of the six outcomes and agrees with the
// result: ok mirrors it, and each outcome sets only its own fields.
void ExpectOneOfTheOutcomes(double X, double Y, double Z) {
  // This must stay a void function, because ASSERT macros return without a value. A failed ASSERT
  // ends only this call, and the caller goes on with its next triple.
  Characterisation rec;
  const bool result = Characterise(X, Y, Z, rec);
  SCOPED_TRACE(testing::Message() << "X=" << X << " Y=" << Y << " Z=" << Z);
  ASSERT_EQ(rec.ok, result ? 1 : 0);
  const Outcome m = rec.outcome;
  EXPECT_EQ(rec.message, OutcomeText(m));
  if (!result && m == Outcome::kNotComputable) {
    // kNotComputable has to be earned: at least one stored number must really be infinite or NaN.
    bool someNumberNotFinite = false;
    for (double value : {rec.x, rec.y, rec.lambda, rec.edgeX, rec.edgeY, rec.yS, rec.yV, rec.W,
                         rec.S, rec.V, rec.pe, rec.pc, rec.oppositeX, rec.oppositeY})
      someNumberNotFinite = someNumberNotFinite || !std::isfinite(value);
    EXPECT_TRUE(someNumberNotFinite);
  } else if (!result) {
    ASSERT_TRUE(m == Outcome::kInvalidInput || m == Outcome::kZeroY ||
                m == Outcome::kNoIntersection)
        << rec.message;
    EXPECT_EQ(rec.yV, m == Outcome::kNoIntersection ? -1 : 0);
    EXPECT_EQ(rec.W, 0);
    EXPECT_EQ(rec.V, 0);
    EXPECT_EQ(rec.lambda, 0);
  } else if (m == Outcome::kAchromatic) {
    EXPECT_EQ(rec.V, 0);
    EXPECT_EQ(rec.lambda, 0);
  } else {
    ASSERT_TRUE(m == Outcome::kNone || m == Outcome::kOutsideObjectColours) << rec.message;
    for (double value : {rec.x, rec.y, rec.lambda, rec.edgeX, rec.edgeY, rec.yS, rec.yV, rec.W,
                         rec.S, rec.V, rec.pe, rec.pc})
      EXPECT_TRUE(std::isfinite(value)) << value;
    // yV is the divisor in V = yS / yV, so it must be above 0; 100 is the luminance of white.
    EXPECT_GT(rec.yV, 0);
    EXPECT_LE(rec.yV, 100);
    // The sign marks the kind of hue, so the table range of 380 to 780 nm applies to the
    // magnitude.
    EXPECT_TRUE((rec.lambda >= 380 && rec.lambda <= 780) ||
                (rec.lambda <= -380 && rec.lambda >= -780))
        << rec.lambda;
    EXPECT_EQ(rec.purple, rec.lambda < 0 ? 1 : 0);
  }
}

TEST(Characterise, AnyDoublesEndInADefinedOutcome) {
  // All ordered triples of these 16 values are tried, 4096 in total, so signed zeros, NaNs,
  // infinities, subnormals and ordinary values meet in each position.
  const double specials[] = {0.0,
                             -0.0,
                             kNaN,
                             -kNaN,
                             kInf,
                             -kInf,
                             1e308,
                             -1e308,
                             5e-324,
                             -5e-324,
                             2.2250738585072014e-308,
                             1e-300,
                             1,
                             50,
                             100,
                             1e-9};
  for (double X : specials)
    for (double Y : specials)
      for (double Z : specials) ExpectOneOfTheOutcomes(X, Y, Z);

  // The fixed seed makes a run repeatable, so a failing triple comes up again.
  std::mt19937_64 bits(20261216);
  std::uniform_real_distribution<double> tristimulus(0, 120);
  for (int i = 0; i < 20000; ++i) {
    // Raw 64-bit patterns reach every exponent, but about seven triples in eight hold a negative
    // sign bit and so rarely get far. The draws from 0 to 120 below exercise the chromatic path.
    ExpectOneOfTheOutcomes(std::bit_cast<double>(bits()), std::bit_cast<double>(bits()),
                           std::bit_cast<double>(bits()));
    ExpectOneOfTheOutcomes(tristimulus(bits), tristimulus(bits), tristimulus(bits));
  }
}

}  // namespace
}  // namespace xyzwsv
