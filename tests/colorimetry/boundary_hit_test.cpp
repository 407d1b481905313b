// Rays from E against the closed colour boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colorimetry/boundary_hit.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"
#include "tests/support/fixed_text.h"

namespace xyzwsv {
namespace {

using testing_support::Fixed;

// Direction from E toward the table point of a whole wavelength.
void TowardLocusPoint(int nm, double& a, double& b) {
  a = LocusX[nm - kLocusFirstNm] - kWhiteE;
  b = LocusY[nm - kLocusFirstNm] - kWhiteE;
}

TEST(FindBoundaryHit, RejectsDegenerateDirectionsAndLeavesTheRecord) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double a, b;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, "zero length"},
      {1e-13, 0, "shorter than 1e-12"},
      {1e-200, 1e-200, "squared length underflows to 0"},
      {nan, 0.1, "NaN component"},
      {0.1, nan, "NaN component"},
      {1e200, 1e200, "squared length overflows"},
      {inf, 0, "infinite component"},
  };
  for (const Case& c : cases) {
    BoundaryHit hit{1, 2, 3, 4, 5};
    EXPECT_FALSE(FindBoundaryHit(c.a, c.b, hit)) << c.why << " (" << c.a << ", " << c.b << ")";
    EXPECT_EQ(hit.wavelength, 1);
    EXPECT_EQ(hit.x, 2);
    EXPECT_EQ(hit.y, 3);
    EXPECT_EQ(hit.distance, 4);
    EXPECT_EQ(hit.onPurpleLine, 5);
  }
}

TEST(FindBoundaryHit, DirectionLengthDoesNotMatter) {
  BoundaryHit unit{}, tiny{}, large{};
  ASSERT_TRUE(FindBoundaryHit(0.6, 0.8, unit));
  ASSERT_TRUE(FindBoundaryHit(0.6e-9, 0.8e-9, tiny));
  ASSERT_TRUE(FindBoundaryHit(0.6e9, 0.8e9, large));
  EXPECT_NEAR(tiny.wavelength, unit.wavelength, 1e-9);
  EXPECT_NEAR(large.wavelength, unit.wavelength, 1e-9);
  EXPECT_NEAR(tiny.distance, unit.distance, 1e-12);
}

TEST(FindBoundaryHit, RayThroughEveryInnerVertexReportsItsWavelength) {
  for (int nm = 381; nm <= 698; ++nm) {
    double a, b;
    TowardLocusPoint(nm, a, b);
    BoundaryHit hit{};
    ASSERT_TRUE(FindBoundaryHit(a, b, hit)) << nm << " nm";
    EXPECT_EQ(hit.onPurpleLine, 0) << nm << " nm";
    EXPECT_NEAR(hit.wavelength, nm, 1e-11) << nm << " nm";
    EXPECT_NEAR(hit.x, LocusX[nm - kLocusFirstNm], 1e-12) << nm << " nm";
    EXPECT_NEAR(hit.y, LocusY[nm - kLocusFirstNm], 1e-12) << nm << " nm";
    EXPECT_GT(hit.distance, 0) << nm << " nm";
  }
}

TEST(FindBoundaryHit, RayToward380NmEndsOnThePurpleLine) {
  double a, b;
  TowardLocusPoint(380, a, b);
  BoundaryHit hit{};
  ASSERT_TRUE(FindBoundaryHit(a, b, hit));
  EXPECT_EQ(hit.onPurpleLine, 1);
  EXPECT_EQ(hit.wavelength, 0);
  // At t = 1 of the purple line, i.e. the 380 nm point up to the rounding of dx * t + x780.
  EXPECT_EQ(Fixed(hit.x, 8), "0.17411223");
  EXPECT_EQ(Fixed(hit.y, 8), "0.00496373");
}

TEST(FindBoundaryHit, RedEndBundle) {
  // 700 nm: the purple line's start wins by the last bits of the distance.
  double a, b;
  TowardLocusPoint(700, a, b);
  BoundaryHit hit{};
  ASSERT_TRUE(FindBoundaryHit(a, b, hit));
  EXPECT_EQ(hit.onPurpleLine, 1);
  EXPECT_EQ(hit.wavelength, 0);

  // 780 nm: one of the tiny spectral segments of the bundle.
  TowardLocusPoint(780, a, b);
  ASSERT_TRUE(FindBoundaryHit(a, b, hit));
  EXPECT_EQ(hit.onPurpleLine, 0);
  EXPECT_GE(hit.wavelength, 699);
  EXPECT_LE(hit.wavelength, 780);
}

TEST(FindBoundaryHit, NeverReportsAZeroLengthSegment) {
  // Segments 702->703, 713->714, 718->719, 735->736, 753->754 and 770->771 nm have no
  // length; a hit on them would carry a wavelength strictly inside those intervals.
  const int zeroLengthStarts[] = {702, 713, 718, 735, 753, 770};
  for (int nm = 699; nm <= 780; ++nm) {
    for (int nudge = -3; nudge <= 3; ++nudge) {
      double a, b;
      TowardLocusPoint(nm, a, b);
      a = std::nextafter(a, nudge < 0 ? -1.0 : 1.0);
      for (int k = 1; k < std::abs(nudge); ++k) b = std::nextafter(b, nudge < 0 ? -1.0 : 1.0);
      BoundaryHit hit{};
      ASSERT_TRUE(FindBoundaryHit(a, b, hit)) << nm << " nm, nudge " << nudge;
      for (int start : zeroLengthStarts)
        EXPECT_FALSE(hit.wavelength > start && hit.wavelength < start + 1)
            << nm << " nm, nudge " << nudge << ": reported " << hit.wavelength;
    }
  }
}

}  // namespace
}  // namespace xyzwsv
