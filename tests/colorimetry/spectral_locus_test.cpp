// The embedded CIE 1931 table and the wavelength -> chromaticity lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colorimetry/spectral_locus.h"
#include "tests/support/fixed_text.h"

namespace xyzwsv {
namespace {

using testing_support::Fixed;

struct LocusRow {
  int nm;
  double x;
  double y;
};

// Published rows of the CIE 1931 2-degree table at 1 nm, 8 decimals.
constexpr LocusRow kPublishedRows[] = {
    {380, 0.17411223, 0.00496373}, {381, 0.17408831, 0.00496360}, {400, 0.17333687, 0.00479674},
    {404, 0.17310101, 0.00477403}, {450, 0.15664093, 0.01770480}, {480, 0.09129351, 0.13270204},
    {494, 0.02749419, 0.38792133}, {500, 0.00816803, 0.53842307}, {504, 0.00363638, 0.63301138},
    {520, 0.07430242, 0.83380309}, {521, 0.08205340, 0.83409031}, {555, 0.33736333, 0.65884829},
    {570, 0.44406246, 0.55471390}, {600, 0.62703660, 0.37249115}, {650, 0.72599232, 0.27400768},
    {698, 0.73467338, 0.26532662}, {700, 0.73469002, 0.26530998}, {780, 0.73468998, 0.26531002},
};

// The table is readable in two forms, and both must agree with each row: separate LocusX and
// LocusY arrays indexed by nm - kLocusFirstNm, and SpectralLocus with x and y interleaved. For 400
// nm, i is 20, so x is SpectralLocus[40] and y is SpectralLocus[41]. The comparison is exact, so a
// change in the last published digit fails.
TEST(SpectralLocus, HoldsThePublishedRowsExactly) {
  for (const LocusRow& row : kPublishedRows) {
    const int i = row.nm - kLocusFirstNm;
    EXPECT_EQ(LocusX[i], row.x) << row.nm << " nm";
    EXPECT_EQ(LocusY[i], row.y) << row.nm << " nm";
    EXPECT_EQ(SpectralLocus[2 * i], row.x) << row.nm << " nm";
    EXPECT_EQ(SpectralLocus[2 * i + 1], row.y) << row.nm << " nm";
  }
}

TEST(SpectralLocus, ExtremesAreWhereTheObserverPutsThem) {
  int minY = 0, minX = 0, maxY = 0;
  for (int i = 1; i < kLocusPointCount; ++i) {
    // The strict comparisons keep the first index when rows tie, so each extreme is the shortest
    // wavelength that reaches it.
    if (LocusY[i] < LocusY[minY]) minY = i;
    if (LocusX[i] < LocusX[minX]) minX = i;
    if (LocusY[i] > LocusY[maxY]) maxY = i;
  }
  EXPECT_EQ(minY + kLocusFirstNm, 404);
  EXPECT_EQ(minX + kLocusFirstNm, 504);
  EXPECT_EQ(maxY + kLocusFirstNm, 521);
}

TEST(SpectralLocus, RedEndLiesOnTheLineXPlusYEqualsOneWithSixZeroLengthSegments) {
  for (int nm = 650; nm <= 780; ++nm) {
    const int i = nm - kLocusFirstNm;
    // The sum is compared as text at 8 decimals because adding two rounded decimals in binary need
    // not give exactly 1.
    EXPECT_EQ(Fixed(LocusX[i] + LocusY[i], 8), "1.00000000") << nm << " nm";
  }
  std::vector<int> zeroLength;
  // A segment joins row i to row i + 1, hence the bound. It is recorded by its shorter wavelength:
  // 702 means that the rows for 702 and 703 nm are identical.
  for (int i = 0; i + 1 < kLocusPointCount; ++i)
    if (LocusX[i] == LocusX[i + 1] && LocusY[i] == LocusY[i + 1]) zeroLength.push_back(i + 380);
  EXPECT_EQ(zeroLength, (std::vector<int>{702, 713, 718, 735, 753, 770}));
}

TEST(WavelengthChromaticity, InterpolatesBetweenRows) {
  struct Case {
    double lambda;
    double x;
    double y;
  };
  // At 500.5 nm the result is halfway between two rows: x runs from 0.00816803 at 500 nm to
  // 0.00628485 at 501 nm, mean 0.00722644. Whole wavelengths must return their row unchanged,
  // including 780, which has no row after it.
  const Case cases[] = {
      {500, 0.00816803, 0.53842307},
      {500.5, 0.00722644, 0.550745765},
      {380, 0.17411223, 0.00496373},
      {780, 0.73468998, 0.26531002},
  };
  for (const Case& c : cases) {
    double x = 0, y = 0;
    ASSERT_TRUE(WavelengthChromaticity(c.lambda, x, y)) << c.lambda;
    if (c.lambda == 500.5) {
      // The mean of two rows, up to the rounding of the interpolation.
      EXPECT_NEAR(x, c.x, 1e-15) << c.lambda;
      EXPECT_NEAR(y, c.y, 1e-15) << c.lambda;
    } else {
      EXPECT_EQ(x, c.x) << c.lambda;
      EXPECT_EQ(y, c.y) << c.lambda;
    }
  }
}

TEST(WavelengthChromaticity, RejectsWavelengthsOutsideTheTableAndLeavesOutputs) {
  const double inf = std::numeric_limits<double>::infinity();
  const double rejected[] = {379.999, 780.001, inf,
                             -inf,    -0.0,    0.0,
                             -379.5,  -781,    std::numeric_limits<double>::quiet_NaN()};
  for (double lambda : rejected) {
    double x = 0, y = 0;
    EXPECT_FALSE(WavelengthChromaticity(lambda, x, y)) << lambda;
    // Outputs are checked unless the input compares below zero. NaN and -0.0 both fail that
    // comparison, so they must leave x and y at 0 too.
    if (!(lambda < 0)) {
      EXPECT_EQ(x, 0) << lambda;
      EXPECT_EQ(y, 0) << lambda;
    }
  }
}

TEST(WavelengthChromaticity, ComplementaryWavelengthsMeetTheFarSideOfTheBoundary) {
  struct Case {
    double lambda;
    double x;
    double y;
    const char* where;
  };
  // A negative wavelength asks for the boundary point across E from the locus point of its
  // magnitude. Between -494 and -493 that point moves from the purple line onto the red part of
  // the locus, so these two cases pin both sides of the corner.
  const Case cases[] = {
      {-500, 0.56565, 0.18680, "purple line"},
      {-380, 0.44178, 0.55698, "locus near 569.7 nm"},
      {-494, 0.72907, 0.26270, "purple line just past 493.9 nm"},
      {-493, 0.70377, 0.29616, "red part of the locus"},
  };
  for (const Case& c : cases) {
    double x = 0, y = 0;
    ASSERT_TRUE(WavelengthChromaticity(c.lambda, x, y)) << c.lambda;
    EXPECT_EQ(Fixed(x, 5), Fixed(c.x, 5)) << c.lambda << " nm, " << c.where;
    EXPECT_EQ(Fixed(y, 5), Fixed(c.y, 5)) << c.lambda << " nm, " << c.where;
  }
}

}  // namespace
}  // namespace xyzwsv
