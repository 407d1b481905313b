// Designation -> X, Y, Z (ColourFromContents), held against Characterise, its inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/contents_colour.h"
#include "colorimetry/full_colour_luminance.h"
#include "reports/reference_data.h"
#include "tests/support/case_random.h"

namespace xyzwsv {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUlpOfOne = std::numeric_limits<double>::epsilon();

// Distance in units of the last place of the larger magnitude (at least that of `scale`).
double Ulps(double a, double b, double scale) {
  const double magnitude = std::fmax(std::fmax(std::fabs(a), std::fabs(b)), scale);
  return std::fabs(a - b) / (magnitude * kUlpOfOne);
}

// Hues: spectral ones, every 0.25 nm from 380.25 to 698 nm (380 nm itself is also the purple
// line's end, and 699 nm on are the red end's fold: both are cases of their own); purples,
// every 0.25 nm of the complementary wavelength along the purple line, close to both of its
// ends (it runs from -493.8833 nm at the red end to -569.6745 nm at the violet one).
std::vector<double> HuesOfTheirOwn() {
  std::vector<double> hues;
  for (double nm = 380.25; nm <= 698; nm += 0.25) hues.push_back(nm);
  for (double nm = 493.9; nm <= 569.6; nm += 0.25) hues.push_back(-nm);
  hues.push_back(-493.8834);
  hues.push_back(-569.6744);
  return hues;
}

// Contents W, S inside the object colours, V = 1 - W - S > 0 (V = 0 has no hue to return).
const double kContents[][2] = {{0, 0},       {0.5, 0},     {0, 0.5},     {0.06, 0.286}, {0.2, 0.3},
                               {0.01, 0.01}, {0.98, 0.01}, {0.01, 0.98}, {0.333, 0.333}};

// How closely a designation comes back. W, S and V to a few dozen units of the last place of 1:
// Characterise finds the boundary point again from the colour's direction, a few units off,
// and S = 1 - (W + V) adds those of W and V. The wavelength to 1e-9 nm: where the locus moves
// little per nm (below 420 nm, above 650 nm) a last-place shift of the point is a large one of
// the wavelength. yV, from the boundary points of both ways, to 1e-11 of itself.
constexpr double kContentsUlps = 64;
constexpr double kWavelengthNm = 1e-9;
constexpr double kRelativeLuminance = 1e-11;

TEST(ColourFromContents, CharacterisesBackToItsDesignation) {
  for (const double lambda : HuesOfTheirOwn()) {
    for (const auto& [W, S] : kContents) {
      SCOPED_TRACE(testing::Message() << "lambda " << lambda << " W " << W << " S " << S);
      ContentsColour colour;
      ASSERT_TRUE(ColourFromContents(lambda, W, S, colour)) << colour.message;
      Characterisation rec;
      ASSERT_TRUE(Characterise(colour.X, colour.Y, colour.Z, rec)) << rec.message;
      EXPECT_EQ(rec.outcome, Outcome::kNone);
      EXPECT_EQ(rec.purple, lambda < 0 ? 1 : 0);
      EXPECT_NEAR(rec.lambda, lambda, kWavelengthNm);
      EXPECT_LE(Ulps(rec.W, W, 1), kContentsUlps);
      EXPECT_LE(Ulps(rec.S, S, 1), kContentsUlps);
      EXPECT_LE(Ulps(rec.V, colour.V, 1), kContentsUlps);
      EXPECT_NEAR(rec.yV, colour.yV, kRelativeLuminance * colour.yV);
    }
  }
}

// The ends of the spectrum: 380 nm is also the violet end of the purple line, and 699 to
// 780 nm lie on one point, the purple line's red end. A designation there comes back with its
// contents and its boundary point, but named with the wavelength Characterise meets first
// there: at the red end one of the fold or the purple of -493.8833 nm, whatever was given.
TEST(ColourFromContents, TheEndsOfTheSpectrumComeBackOnThePurpleLinesEnds) {
  std::vector<double> hues = {380};
  for (double nm = 699; nm <= 780; nm += 0.5) hues.push_back(nm);
  for (const double lambda : hues) {
    for (const auto& [W, S] : kContents) {
      SCOPED_TRACE(testing::Message() << "lambda " << lambda << " W " << W << " S " << S);
      ContentsColour colour;
      ASSERT_TRUE(ColourFromContents(lambda, W, S, colour));
      Characterisation rec;
      ASSERT_TRUE(Characterise(colour.X, colour.Y, colour.Z, rec));
      EXPECT_NEAR(rec.W, W, 1e-6);
      EXPECT_NEAR(rec.S, S, 1e-6);
      EXPECT_NEAR(rec.edgeX, colour.edgeX, 1e-6);
      EXPECT_NEAR(rec.edgeY, colour.edgeY, 1e-6);
      // Named with a wavelength of the fold or as the purple of the line's red end.
      if (lambda >= 699) {
        EXPECT_TRUE(rec.lambda > 698.9 || std::fabs(rec.lambda + 493.8833) < 1e-4) << rec.lambda;
      }
      // Its own designation gives the colour back. (Without white, the fold's W of -1e-7
      // would take Z below 0 there: no colour at all.)
      if (W == 0) continue;
      ContentsColour again;
      ASSERT_TRUE(ColourFromContents(rec.lambda, rec.W, rec.S, again));
      EXPECT_NEAR(again.X, colour.X, 1e-9 * (colour.X + 1));
      EXPECT_NEAR(again.Y, colour.Y, 1e-9 * (colour.Y + 1));
      EXPECT_NEAR(again.Z, colour.Z, 1e-9 * (colour.Z + 1));
    }
  }
}

TEST(ColourFromContents, GivesBackTheColourThatWasCharacterised) {
  testing_support::CaseRandom random(30);
  int checked = 0;
  while (checked < 20000) {
    const double X = 100 * random.Unit();
    const double Y = 100 * random.Unit();
    const double Z = 100 * random.Unit();
    Characterisation rec;
    if (!Characterise(X, Y, Z, rec) || rec.outcome != Outcome::kNone) continue;
    ++checked;
    SCOPED_TRACE(testing::Message() << "X " << X << " Y " << Y << " Z " << Z);
    ContentsColour colour;
    ASSERT_TRUE(ColourFromContents(rec.lambda, rec.W, rec.S, colour)) << colour.message;
    // In units of the last place of the white's 100: X, Y, Z are 100 W plus the full
    // colour's share, so W's few units of the last place of 1 come back a hundredfold, and
    // X and Z are that share times x / y and z / y of the boundary point, which grow to 30 and
    // 160 towards the violet end of the purple line.
    EXPECT_LE(Ulps(colour.X, X, 100), 64);
    EXPECT_LE(Ulps(colour.Y, Y, 100), 16);
    EXPECT_LE(Ulps(colour.Z, Z, 100), 64);
  }
}

// Zarev's Table II: six colours, each mixed 1:1 with white and that darkened to 1/2 and 1/4.
// Their designations give them back; so do Zarev's own contents, to their three decimals.
TEST(ColourFromContents, GivesBackTheColoursOfZarevsTableII) {
  constexpr double kFactors[4] = {1.0, 0.5, 0.25, 0.125};
  for (std::int64_t i = 0; i < ReferenceTableII.count; ++i) {
    const FullColourRow& row = ReferenceTableII.rows[i];
    for (int step = 0; step < 4; ++step) {
      SCOPED_TRACE(testing::Message() << "row " << i << " step " << step);
      const double f = kFactors[step];
      const double xyz[3] = {step == 0 ? row.X : (row.X + 100) * f,
                             step == 0 ? row.Y : (row.Y + 100) * f,
                             step == 0 ? row.Z : (row.Z + 100) * f};
      Characterisation rec;
      ASSERT_TRUE(Characterise(xyz[0], xyz[1], xyz[2], rec));
      ContentsColour ours;
      ASSERT_TRUE(ColourFromContents(rec.lambda, rec.W, rec.S, ours));
      ContentsColour zarevs;
      ASSERT_TRUE(ColourFromContents(rec.lambda, row.steps[step].W, row.steps[step].S, zarevs));
      const double back[3] = {ours.X, ours.Y, ours.Z};
      const double published[3] = {zarevs.X, zarevs.Y, zarevs.Z};
      for (int c = 0; c < 3; ++c) {
        EXPECT_LE(Ulps(back[c], xyz[c], 100), 32) << c;
        // 0.0005 in W or S is 0.05 in X, Y, Z, and twice that through V.
        EXPECT_NEAR(published[c], xyz[c], 0.25) << c;
      }
    }
  }
}

// Table I's wavelengths as full colours (W = S = 0): their Y is the hue's yV.
TEST(ColourFromContents, FullColoursHaveTheLuminanceOfTheirHue) {
  for (std::int64_t i = 0; i < ReferenceTableI.count; ++i) {
    const double lambda = ReferenceTableI.rows[i].wavelength;
    SCOPED_TRACE(lambda);
    ContentsColour colour;
    ASSERT_TRUE(ColourFromContents(lambda, 0, 0, colour)) << colour.message;
    EXPECT_EQ(colour.V, 1);
    EXPECT_EQ(colour.Y, FullColourLuminanceAt(lambda));
    EXPECT_GE(colour.Z, 0);  // also at the red end, where z of the table is 0
    Characterisation rec;
    ASSERT_TRUE(Characterise(colour.X, colour.Y, colour.Z, rec)) << rec.message;
    // 700 nm lies in the red end's fold (see above).
    const double tolerance = lambda < 699 ? kContentsUlps * kUlpOfOne : 1e-6;
    EXPECT_NEAR(rec.V, 1, tolerance);
    EXPECT_NEAR(rec.W, 0, tolerance);
  }
}

TEST(ColourFromContents, TellsWhyADesignationNamesNoColour) {
  const struct {
    const char* what;
    double lambda, W, S;
    bool ok;
    Outcome outcome;
  } cases[] = {
      {"inside", 580, 0.2, 0.3, true, Outcome::kNone},
      {"white content below zero", -520, -0.05, 0.3, true, Outcome::kOutsideObjectColours},
      {"black content below zero", 580, 0.2, -0.3, true, Outcome::kOutsideObjectColours},
      {"grey", 0, 0.3, 0.7, true, Outcome::kNone},
      {"grey from rounded contents", 0, 0.7, 0.3, true, Outcome::kNone},
      {"no hue for a full colour", 0, 0.3, 0.2, false, Outcome::kNoHueForFullColour},
      {"below the table", 379.9, 0.2, 0.3, false, Outcome::kWavelengthOutsideTable},
      {"above the table", 780.1, 0.2, 0.3, false, Outcome::kWavelengthOutsideTable},
      {"purple beyond the table", -800, 0.2, 0.3, false, Outcome::kWavelengthOutsideTable},
      {"missing wavelength", kNaN, 0.2, 0.3, false, Outcome::kMissingValue},
      {"missing content", 580, kNaN, 0.3, false, Outcome::kMissingValue},
      {"no colour at all", 580, -3, 0.3, false, Outcome::kInvalidInput},
      {"too large", 580, 1e308, -1e308, false, Outcome::kNotComputable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContentsColour colour;
    EXPECT_EQ(ColourFromContents(c.lambda, c.W, c.S, colour), c.ok);
    EXPECT_EQ(colour.ok, c.ok);
    EXPECT_EQ(colour.outcome, c.outcome);
    EXPECT_EQ(colour.message, OutcomeText(c.outcome));
  }
}

TEST(ColourFromContents, TakesTheContentsEitherWay) {
  ContentsColour fromBlack;
  ContentsColour fromFull;
  ASSERT_TRUE(ColourFromContents(-530, 0.25, 0.25, fromBlack));
  ASSERT_TRUE(ColourFromWhiteAndFullColour(-530, 0.25, 0.5, fromFull));
  EXPECT_EQ(fromBlack.X, fromFull.X);
  EXPECT_EQ(fromBlack.Y, fromFull.Y);
  EXPECT_EQ(fromBlack.Z, fromFull.Z);
  EXPECT_EQ(fromFull.S, 0.25);
}

}  // namespace
}  // namespace xyzwsv
