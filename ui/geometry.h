#pragma once

namespace xyzwsv {

// Window geometry is laid out in units of 1/96 inch and scaled to pixels once at start-up
// by the display's DPI (x and widths horizontally, y and heights vertically).
inline constexpr int kLayoutDpi = 96;
// Font sizes are in points, 1/72 inch.
inline constexpr int kPointsPerInch = 72;

// A rectangle by its top-left corner and size, in layout units or in pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// number * numerator / denominator with the semantics of Win32 MulDiv: the product is formed
// in 64 bits, then divided, and the quotient rounded to the nearest integer, halves away from
// zero. A zero denominator or a quotient beyond +-2147483647 gives -1.
int ScaleMulDiv(int number, int numerator, int denominator);

// A rectangle in layout units scaled to pixels at the given horizontal and vertical DPI.
Rect ScaleToPixels(const Rect& layout, int dpiX, int dpiY);

// The character (em) height in pixels of a font of `points` at vertical DPI `dpiY`; the
// font is requested with its negative (character height, not cell height).
int FontPixelHeight(int points, int dpiY);

// Left or top of a window of outer extent `window` centred on a screen of extent `screen`:
// (screen - min(screen, window)) / 2, so a window larger than the screen sits at 0.
int CentredOrigin(int screen, int window);

}  // namespace xyzwsv
