#include "full_colour_luminance.h"

#include <cmath>

#include "boundary_segments.h"
#include "spectral_locus.h"

namespace xyzwsv {

/*
 * Full-colour luminance after Zarev.
 *
 * The full colour of a hue (boundary point B1 at distance d1 from E) and the full colour of
 * the opposite hue (B2 at distance d2) mix to the ideal white, Y = 100. In the chromaticity
 * plane a mixture is the centre of gravity of its components weighted by Y / y, so for the
 * mixture to sit at E the weights must be inversely proportional to the distances:
 *
 *     (yV1 / y1) d1 = (yV2 / y2) d2   =>   c = yV2 / yV1 = (d1 y2) / (d2 y1),
 *     yV1 = 100 / (c + 1).
 *
 * The rule holds for any white point E strictly inside the boundary: the ideal white then
 * has E's chromaticity and Y = 100, and the rays run from that E (the table's white point).
 */
double FullColourLuminance(const BoundarySegments& table, double a, double b, double length,
                           BoundaryHit* hit1, BoundaryHit* hit2) {
  BoundaryHit h1;
  BoundaryHit h2;
  if (!FindBoundaryHitsBothWays(table, a, b, length, h1, h2)) return -1;
  const double c = (h1.distance * h2.y) / (h2.distance * h1.y);
  if (hit1 != nullptr) *hit1 = h1;
  if (hit2 != nullptr) *hit2 = h2;
  return 100 / (c + 1);
}

double FullColourLuminance(double a, double b, double length, BoundaryHit* hit1,
                           BoundaryHit* hit2) {
  return FullColourLuminance(BoundarySegmentTable, a, b, length, hit1, hit2);
}

double FullColourLuminance(double a, double b, BoundaryHit* hit1, BoundaryHit* hit2) {
  return FullColourLuminance(a, b, std::sqrt(a * a + b * b), hit1, hit2);
}

double FullColourLuminanceAt(const BoundarySegments& table, double lambda) {
  double x = 0;
  double y = 0;
  if (!WavelengthChromaticity(table, lambda, x, y)) return -1;
  const double a = x - table.whiteX;
  const double b = y - table.whiteY;
  return FullColourLuminance(table, a, b, std::sqrt(a * a + b * b), nullptr, nullptr);
}

double FullColourLuminanceAt(double lambda) {
  return FullColourLuminanceAt(BoundarySegmentTable, lambda);
}

}  // namespace xyzwsv
