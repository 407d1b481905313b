// yV: the luminance of a hue's full colour, from the hue's and the opposite hue's boundary.
#include <gtest/gtest.h>

#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/white_point.h"
#include "tests/support/fixed_text.h"

namespace xyzwsv {
namespace {

using testing_support::Fixed;

TEST(FullColourLuminanceAt, MatchesTheWorkedValuesToFourDecimals) {
  struct Case {
    double nm;
    const char* yV;
  };
  const Case cases[] = {
      {380, "0.6033"},  {400, "0.5823"},    {450, "2.1399"},  {480, "17.0739"}, {490, "44.6868"},
      {493, "60.1280"}, {493.5, "63.1914"}, {494, "65.6442"}, {500, "67.3126"}, {520, "72.7173"},
      {550, "84.1250"}, {560, "90.4288"},   {570, "99.2460"}, {580, "83.6175"}, {600, "55.3196"},
      {650, "35.8925"}, {700, "34.3896"},   {780, "34.3896"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Fixed(FullColourLuminanceAt(c.nm), 4), c.yV) << c.nm << " nm";
}

TEST(FullColourLuminanceAt, OutsideTheTableIsMinusOne) {
  for (double nm : {379.9, 780.1, -379.9, -780.1, 0.0})
    EXPECT_EQ(FullColourLuminanceAt(nm), -1) << nm << " nm";
}

TEST(FullColourLuminanceAt, RedEndHasOneFullColour) {
  // Every hue aimed into 699..780 nm meets practically one point.
  for (int nm = 699; nm <= 780; ++nm)
    EXPECT_EQ(Fixed(FullColourLuminanceAt(nm), 4), "34.3896") << nm << " nm";
}

TEST(FullColourLuminance, OppositeHuesShareTheIdealWhite) {
  const double sum = FullColourLuminance(0.1, 0.2, nullptr, nullptr) +
                     FullColourLuminance(-0.1, -0.2, nullptr, nullptr);
  EXPECT_EQ(sum, 99.99999999999999);

  // Hue of the green preset X 55.0609, Y 84.1342, Z 8.3757 and its opposite.
  const double s = (55.0609 + 84.1342) + 8.3757;
  const double a = 55.0609 / s - kWhiteE;
  const double b = 84.1342 / s - kWhiteE;
  EXPECT_EQ(Fixed(FullColourLuminance(a, b, nullptr, nullptr), 4), "91.2775");
  EXPECT_EQ(Fixed(FullColourLuminance(-a, -b, nullptr, nullptr), 4), "8.7225");
}

TEST(FullColourLuminance, HandsBackBothBoundaryPointsOnlyOnSuccess) {
  BoundaryHit hit1{}, hit2{};
  ASSERT_GT(FullColourLuminance(0.1, 0.2, &hit1, &hit2), 0);
  EXPECT_GT(hit1.distance, 0);
  EXPECT_GT(hit2.distance, 0);
  // The two points lie on opposite sides of E along the same line.
  EXPECT_LT((hit1.x - kWhiteE) * (hit2.x - kWhiteE), 0);
  EXPECT_NEAR((hit1.y - kWhiteE) * 0.1, (hit1.x - kWhiteE) * 0.2, 1e-12);

  BoundaryHit untouched1{7, 7, 7, 7, 7}, untouched2{7, 7, 7, 7, 7};
  EXPECT_EQ(FullColourLuminance(0, 0, &untouched1, &untouched2), -1);
  EXPECT_EQ(untouched1.distance, 7);
  EXPECT_EQ(untouched2.distance, 7);
}

}  // namespace
}  // namespace xyzwsv
