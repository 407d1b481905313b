#include "ui/geometry.h"

#include <algorithm>
#include <cstdint>

namespace xyzwsv {

/* Rounding half away from zero: with a positive divisor d, the quotient of p / d is
 * (p + d/2) / d for p >= 0 and (p - d/2) / d for p < 0, C++ division truncating toward
 * zero. A half (remainder exactly d/2) thereby reaches the next integer away from zero;
 * for an odd d there is no exact half and d/2 = (d-1)/2 still rounds to nearest. */
int ScaleMulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  std::int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  const std::int64_t half = divisor / 2;
  const std::int64_t quotient =
      product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  if (quotient > 2147483647 || quotient < -2147483647) return -1;
  return static_cast<int>(quotient);
}

Rect ScaleToPixels(const Rect& layout, int dpiX, int dpiY) {
  return Rect{ScaleMulDiv(layout.x, dpiX, kLayoutDpi), ScaleMulDiv(layout.y, dpiY, kLayoutDpi),
              ScaleMulDiv(layout.width, dpiX, kLayoutDpi),
              ScaleMulDiv(layout.height, dpiY, kLayoutDpi)};
}

int FontPixelHeight(int points, int dpiY) {
  return ScaleMulDiv(points, dpiY, kPointsPerInch);
}

int CentredOrigin(int screen, int window) {
  return (screen - std::min(screen, window)) / 2;
}

}  // namespace xyzwsv
