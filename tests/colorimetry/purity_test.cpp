// Excitation and colorimetric purity on colours built at known places of the chromaticity
// diagram: on the locus, halfway to it, inside the purple triangle, beyond the locus.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colorimetry/characterisation.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"

namespace xyzwsv {
namespace {

// The point E + t (P - E) as a colour of luminance Y.
struct Tristimulus {
  double X, Y, Z;
};
Tristimulus TowardsFrom(double px, double py, double t, double Y) {
  const double x = kWhiteE + t * (px - kWhiteE);
  const double y = kWhiteE + t * (py - kWhiteE);
  return {x * (Y / y), Y, (1 - x - y) * (Y / y)};
}

TEST(Purity, ConstructedColoursSitWhereTheyWereBuilt) {
  const int green = 550 - kLocusFirstNm;
  const int blue = 470 - kLocusFirstNm;
  const int cyanGreen = 520 - kLocusFirstNm;
  // The middle of the purple line, between the 380 nm and 780 nm ends.
  const double purpleX = (LocusX[0] + LocusX[kLocusPointCount - 1]) / 2;
  const double purpleY = (LocusY[0] + LocusY[kLocusPointCount - 1]) / 2;
  const struct {
    const char* what;
    double px, py, t;
    std::int64_t purple;
  } cases[] = {
      {"550 nm on the locus", LocusX[green], LocusY[green], 1, 0},
      {"halfway from E to 550 nm", LocusX[green], LocusY[green], 0.5, 0},
      {"a tenth of the way to 470 nm", LocusX[blue], LocusY[blue], 0.1, 0},
      {"halfway from E to the purple line", purpleX, purpleY, 0.5, 1},
      {"on the purple line", purpleX, purpleY, 1, 1},
      {"beyond 520 nm, outside the locus", LocusX[cyanGreen], LocusY[cyanGreen], 1.05, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Tristimulus F = TowardsFrom(c.px, c.py, c.t, 30);
    Characterisation rec;
    ASSERT_TRUE(Characterise(F.X, F.Y, F.Z, rec)) << rec.message;
    EXPECT_EQ(rec.purple, c.purple);
    EXPECT_NEAR(rec.edgeX, c.px, 1e-12);
    EXPECT_NEAR(rec.edgeY, c.py, 1e-12);
    EXPECT_NEAR(rec.pe, c.t, 1e-12);
    EXPECT_NEAR(rec.pc, c.t * c.py / rec.y, 1e-12);
  }
}

TEST(Purity, ColorimetricPurityIsTheBoundaryColoursLuminanceShare) {
  for (const Tristimulus& F : {Tristimulus{55.0609, 84.1342, 8.3757}, Tristimulus{40, 20, 60},
                               Tristimulus{30, 10, 2}, Tristimulus{0, 100, 0}}) {
    SCOPED_TRACE(testing::Message() << F.X << ", " << F.Y << ", " << F.Z);
    Characterisation rec;
    ASSERT_TRUE(Characterise(F.X, F.Y, F.Z, rec));
    EXPECT_GT(rec.pe, 0);
    EXPECT_EQ(rec.pc, rec.pe * (rec.edgeY / rec.y));
    // The boundary colour's luminance yS is the share pc of the colour's Y.
    EXPECT_NEAR(rec.yS, rec.pc * rec.Y, 1e-12 * rec.Y);
  }
  // The preset's report prints yS_ = 76.034 at Y = 84.1342: pc is that share to the
  // report's three decimals.
  Characterisation preset;
  ASSERT_TRUE(Characterise(55.0609, 84.1342, 8.3757, preset));
  EXPECT_NEAR(preset.pc, 76.034 / 84.1342, 0.0005 / 84.1342);
  Characterisation outside;
  ASSERT_TRUE(Characterise(0, 100, 0, outside));
  EXPECT_GT(outside.pe, 1);
}

TEST(Purity, AchromaticColoursAndFailuresHaveNone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Tristimulus colours[] = {{50, 50, 50}, {0, 0, 0},
                                 {-1, 5, 5},   {10, 0, 10},
                                 {nan, 5, 5},  {5, std::numeric_limits<double>::infinity(), 5}};
  for (const Tristimulus& F : colours) {
    SCOPED_TRACE(testing::Message() << F.X << ", " << F.Y << ", " << F.Z);
    Characterisation rec;
    ASSERT_TRUE(Characterise(40, 20, 60, rec));  // a used record: nothing may stay behind
    Characterise(F.X, F.Y, F.Z, rec);
    EXPECT_EQ(rec.pe, 0);
    EXPECT_EQ(rec.pc, 0);
  }
}

}  // namespace
}  // namespace xyzwsv
