// Scaling of the 1/96-inch layout and of point sizes to pixels, and window centring.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ui/geometry.h"
#include "ui/main_window_layout.h"

namespace xyzwsv {
namespace {

struct MulDivCase {
  int number, numerator, denominator, expected;
};

// Halves go away from zero in both directions; no half, nearest; a zero divisor or a
// quotient beyond the int range gives -1, as Win32 MulDiv does.
TEST(ScaleMulDiv, RoundsHalvesAwayFromZero) {
  const MulDivCase cases[] = {
      {215, 120, 96, 269},     // 268.75
      {10, 120, 96, 13},       // 12.5 goes up
      {130, 120, 96, 163},     // 162.5 goes up
      {36, 120, 96, 45},       // exact
      {-10, 120, 96, -13},     // -12.5 goes down
      {10, -120, 96, -13},     //
      {10, 120, -96, -13},     //
      {-10, -120, 96, 13},     //
      {1, 1, 3, 0},            // 0.33
      {2, 1, 3, 1},            // 0.67
      {-2, 1, 3, -1},          //
      {14, 96, 72, 19},        // 18.67
      {12, 96, 72, 16},        //
      {14, 144, 72, 28},       //
      {5, 7, 0, -1},           // no divisor
      {2147483647, 2, 1, -1},  // beyond the int range
      {2147483647, 2, 2, 2147483647},
      {-2147483647, 3, 3, -2147483647},
      {0, 0, 1, 0},
  };
  for (const MulDivCase& c : cases) {
    EXPECT_EQ(ScaleMulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

#ifdef _WIN32
// Our portable version agrees with the platform's own MulDiv over a grid around halves.
TEST(ScaleMulDiv, AgreesWithWin32MulDiv) {
  const int divisors[] = {1, 2, 3, 7, 72, 96, -96, 0};
  for (int number = -300; number <= 300; number += 7) {
    for (int numerator : {-144, -1, 0, 1, 96, 120, 144, 168, 192, 2147483647}) {
      for (int divisor : divisors) {
        ASSERT_EQ(ScaleMulDiv(number, numerator, divisor), MulDiv(number, numerator, divisor))
            << number << " * " << numerator << " / " << divisor;
      }
    }
  }
}
#endif

struct ScaledCase {
  int dpi;
  Rect fieldY;
  int clientWidth, clientHeight;
};

TEST(ScaleToPixels, FieldAndClientAreaAtCommonDpi) {
  const ScaledCase cases[] = {
      {96, {215, 10, 130, 36}, 980, 720},
      {120, {269, 13, 163, 45}, 1225, 900},
      {144, {323, 15, 195, 54}, 1470, 1080},
  };
  const Rect layout = kMainWindowControls[FieldY].layout;
  for (const ScaledCase& c : cases) {
    const Rect r = ScaleToPixels(layout, c.dpi, c.dpi);
    EXPECT_EQ(r.x, c.fieldY.x) << c.dpi << " DPI";
    EXPECT_EQ(r.y, c.fieldY.y) << c.dpi << " DPI";
    EXPECT_EQ(r.width, c.fieldY.width) << c.dpi << " DPI";
    EXPECT_EQ(r.height, c.fieldY.height) << c.dpi << " DPI";
    EXPECT_EQ(ScaleMulDiv(kClientWidth, c.dpi, kLayoutDpi), c.clientWidth) << c.dpi << " DPI";
    EXPECT_EQ(ScaleMulDiv(kClientHeight, c.dpi, kLayoutDpi), c.clientHeight) << c.dpi << " DPI";
  }
}

// x and widths follow the horizontal DPI, y and heights the vertical one.
TEST(ScaleToPixels, AxesScaleIndependently) {
  const Rect r = ScaleToPixels(kMainWindowControls[FieldY].layout, 144, 96);
  EXPECT_EQ(r.x, 323);
  EXPECT_EQ(r.width, 195);
  EXPECT_EQ(r.y, 10);
  EXPECT_EQ(r.height, 36);
}

TEST(FontPixelHeight, SlotsAtCommonDpi) {
  struct Case {
    int dpi;
    int heights[kFontSlotCount];
  };
  const Case cases[] = {{96, {16, 19, 16}}, {120, {20, 23, 20}}, {144, {24, 28, 24}}};
  for (const Case& c : cases) {
    for (const FontSpec& font : kFontSlots) {
      EXPECT_EQ(FontPixelHeight(font.points, c.dpi), c.heights[font.slot])
          << font.name << " at " << c.dpi << " DPI";
    }
  }
}

TEST(CentredOrigin, CentresAndPinsOversizedWindowsAtZero) {
  struct Case {
    int screen, window, expected;
  };
  const Case cases[] = {
      {1920, 986, 467},  // (1920 - 986) / 2
      {1080, 749, 165},  // 165.5 truncated
      {1280, 1280, 0},   // exactly fits
      {1024, 1476, 0},   // wider than the screen
      {768, 1111, 0},    // taller than the screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredOrigin(c.screen, c.window), c.expected)
        << "screen " << c.screen << ", window " << c.window;
  }
}

}  // namespace
}  // namespace xyzwsv
