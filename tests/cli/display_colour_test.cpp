// X, Y, Z (white E) as a screen shows them: sRGB after Bradford's adaptation to D65.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "colorimetry/contents_colour.h"
#include "colorimetry/forel_ule_tables.h"
#include "diagram/display_colour.h"
#include "diagram/forel_ule_palette.h"

namespace xyzwsv {
namespace {

// sRGB of X, Y, Z computed apart from the program, with exact fractions from the published
// constants (the Bradford matrix and its inverse, D65 = 0.95047, 1, 1.08883, the sRGB matrix
// of IEC 61966-2-1), each channel divided by that of E, and the transfer function to 60
// digits. The primaries are the X, Y, Z whose linear channels are (1, 0, 0) and so on.
const struct {
  const char* what;
  double xyz[3];
  double rgb[3];
} kScreenColours[] = {
    {"E", {100.0, 100.0, 100.0}, {1, 1, 1}},
    {"grey 18",
     {18.0, 18.0, 18.0},
     {0.46135612950044165, 0.46135612950044165, 0.46135612950044165}},
    {"grey 0.2 (the linear part)", {0.2, 0.2, 0.2}, {0.02584, 0.02584, 0.02584}},
    {"red primary", {43.84315339185884, 22.27679070174933, 1.728711063626262}, {1, 0, 0}},
    {"green primary", {39.21784397390132, 70.87445752106044, 11.04610836605509}, {0, 1, 0}},
    {"blue primary", {16.939002634239838, 6.848751777190235, 87.22518057031864}, {0, 0, 1}},
    {"linear (0.5, 0.25, 0.75)",
     {44.43028966508463, 33.99357356403245, 69.04476805106589},
     {0.73535698305244949, 0.53709873048319425, 0.88082502109029975}},
    {"a dim orange",
     {40.0, 35.0, 20.0},
     {0.78538351590208035, 0.57873477392525895, 0.46200244313275016}},
};

TEST(ScreenColour, AgreesWithAnIndependentComputation) {
  for (const auto& c : kScreenColours) {
    SCOPED_TRACE(c.what);
    const ScreenColour shown = ScreenColourOf(c.xyz[0], c.xyz[1], c.xyz[2]);
    EXPECT_TRUE(shown.valid);
    EXPECT_TRUE(shown.inGamut);
    EXPECT_NEAR(shown.R, c.rgb[0], 1e-13);
    EXPECT_NEAR(shown.G, c.rgb[1], 1e-13);
    EXPECT_NEAR(shown.B, c.rgb[2], 1e-13);
  }
  // The white itself exactly, as every page's white patch shows it.
  const ScreenColour white = ScreenColourOf(100, 100, 100);
  EXPECT_EQ(white.R, 1);
  EXPECT_EQ(white.G, 1);
  EXPECT_EQ(white.B, 1);
  EXPECT_EQ(SrgbHex(white), "#ffffff");
}

// The transfer function from +, -, *, / and sqrt against the C library's pow.
TEST(ScreenColour, EncodesAsTheStandardsPowerDoes) {
  for (int i = 0; i <= 100000; ++i) {
    const double linear = i / 100000.0;
    const double expected =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    ASSERT_NEAR(SrgbEncoded(linear), expected, 4e-15) << linear;
  }
  EXPECT_EQ(SrgbEncoded(0), 0);
  EXPECT_EQ(SrgbEncoded(1), 1);
}

// Linear channels back from the encoded ones (the standard's inverse).
double Decoded(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Colours beyond the screen: every full colour of the spectrum and of the purples is, and so
// is anything brighter than the white. Each is shown as a displayable colour of its own hue:
// its channels' differences (which a grey does not change) keep their directions.
TEST(ScreenColour, ShowsColoursBeyondTheScreenInTheirOwnHue) {
  for (const double lambda : {400.0, 470.0, 500.0, 530.0, 580.0, 620.0, 690.0, -500.0, -540.0}) {
    SCOPED_TRACE(lambda);
    ContentsColour full;
    ASSERT_TRUE(ColourFromContents(lambda, 0, 0, full));
    const ScreenColour shown = ScreenColourOf(full.X, full.Y, full.Z);
    EXPECT_FALSE(shown.inGamut);
    const LinearRgb c = LinearSrgbFromXyz(full.X, full.Y, full.Z);
    const LinearRgb d = {Decoded(shown.R), Decoded(shown.G), Decoded(shown.B)};
    for (const double channel : {d.r, d.g, d.b}) {
      EXPECT_GE(channel, 0);
      EXPECT_LE(channel, 1);
    }
    const double cu = c.r - c.g, cv = c.g - c.b;
    const double du = d.r - d.g, dv = d.g - d.b;
    EXPECT_NEAR(cu * dv - cv * du, 0, 1e-9 * std::hypot(cu, cv));
    EXPECT_GT(cu * du + cv * dv, 0);
  }
  // Too bright: a grey above the white is the white.
  const ScreenColour bright = ScreenColourOf(150, 150, 150);
  EXPECT_FALSE(bright.inGamut);
  EXPECT_EQ(SrgbHex(bright), "#ffffff");
  // A dark colour inside the gamut is shown as it is.
  const ScreenColour dim = ScreenColourOf(10, 10, 5);
  EXPECT_TRUE(dim.inGamut);
  EXPECT_FALSE(ScreenColourOf(std::nan(""), 1, 1).valid);
  EXPECT_EQ(SrgbHex(ScreenColourOf(std::nan(""), 1, 1)), "");
}

// The Forel-Ule swatches as the page has always shown them: brightened to their hue.
constexpr const char* kForelUleSwatches[kForelUleClassCount] = {
    "#2983ff", "#139bff", "#00b7ff", "#00daff", "#32fffe", "#50ffdc", "#71ffbe",
    "#8affa4", "#9dff8d", "#b7ff77", "#cbff60", "#e1ff5b", "#f4ff59", "#fff553",
    "#ffe34b", "#ffd243", "#ffc33b", "#ffb636", "#ffa92f", "#ff9d2c", "#ff9227"};

TEST(DisplaySrgbHex, KeepsTheForelUleSwatches) {
  const auto& kSwatches = kForelUleSwatches;
  for (int k = 0; k < kForelUleClassCount; ++k) {
    const double* xyz = kForelUleScale[k].xyz;
    EXPECT_EQ(DisplaySrgbHex(xyz[0], xyz[1], xyz[2]), kSwatches[k]) << "class " << k + 1;
  }
}

// The maps' palette (GeoTIFF colour table, Python's FU_COLOURS) is the page's swatches.
TEST(ForelUleDisplayColours, AreThePagesSwatches) {
  const auto& palette = ForelUleDisplayColours();
  for (int k = 0; k < kForelUleClassCount; ++k) {
    const Rgb8 c = palette[k];
    EXPECT_EQ(SrgbHex(c.r / 255.0, c.g / 255.0, c.b / 255.0), kForelUleSwatches[k])
        << "class " << k + 1;
  }
}

}  // namespace
}  // namespace xyzwsv
