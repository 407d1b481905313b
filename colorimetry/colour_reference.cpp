/*
 * Binds an observer and a white point to the boundary segments seen from that white. The named
 * overload of MakeColourReference looks up coordinates and hands them to the chromaticity
 * overload, which either points at a shared table for E or checks the white against the locus and
 * builds a new one. Results are assembled in a local and copied out only on success.
 */
#include "colorimetry/colour_reference.h"

#include <algorithm>
#include <cmath>

#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"
#include "colorimetry/white_points.h"

namespace xyzwsv {
namespace {

// A shared pointer to a table of static storage, which nothing owns.
std::shared_ptr<const BoundarySegments> Unowned(const BoundarySegments& table) {
  // The aliasing constructor with an empty owner yields a non-null pointer without a reference
  // count, so no copy ever deletes the table.
  return std::shared_ptr<const BoundarySegments>(std::shared_ptr<const BoundarySegments>(), &table);
}

const double* LocusXOf(Observer observer) {
  return observer == Observer::kTenDegree ? Locus10X : LocusX;
}
const double* LocusYOf(Observer observer) {
  return observer == Observer::kTenDegree ? Locus10Y : LocusY;
}

// The distance of (x, y) from the segment from (x0, y0) to (x1, y1).
double DistanceFromSegment(double x, double y, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double lengthSquared = dx * dx + dy * dy;
  // A zero-length segment takes t = 0, which avoids 0/0 and measures the distance to its one
  // point.
  double t = lengthSquared > 0 ? ((x - x0) * dx + (y - y0) * dy) / lengthSquared : 0;
  // Clamping keeps the foot on the segment: from (0, 0) to (2, 0), the point (3, 0) gives t = 1.5,
  // cut to 1, hence distance 1 and not 0.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// Whether (x, y) lies inside the closed boundary (crossing count, the purple line closing it)
// and at least kMinimumDistance from every one of its segments.
constexpr double kMinimumDistance = 1e-6;
bool StrictlyInsideBoundary(const double* lx, const double* ly, double x, double y) {
  bool inside = false;
  for (int i = 0, j = kLocusPointCount - 1; i < kLocusPointCount; j = i++) {
    if (DistanceFromSegment(x, y, lx[j], ly[j], lx[i], ly[i]) < kMinimumDistance) return false;
    // The first test holds only when the ends differ in height about y, so the division never
    // meets a zero, and a vertex exactly at y is not counted twice.
    if ((ly[i] > y) != (ly[j] > y) && x < (lx[j] - lx[i]) * (y - ly[i]) / (ly[j] - ly[i]) + lx[i]) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace

const ColourReference& DefaultColourReference() {
  static const ColourReference reference{Observer::kTwoDegree, "E", Unowned(BoundarySegmentTable)};
  return reference;
}

bool IsDefaultColourReference(const ColourReference& ref) {
  return ref.observer == Observer::kTwoDegree && ref.WhiteX() == kWhiteE && ref.WhiteY() == kWhiteE;
}

WhitePointError MakeColourReference(Observer observer, double whiteX, double whiteY,
                                    ColourReference& ref) {
  // Tested first, since a NaN fails the comparisons below and would be reported as
  // kNotInsideBoundary.
  if (!std::isfinite(whiteX) || !std::isfinite(whiteY)) return WhitePointError::kNotFinite;
  ColourReference made;
  made.observer = observer;
  made.whiteName = {};
  if (whiteX == kWhiteE && whiteY == kWhiteE) {
    made.whiteName = "E";
    made.boundary = Unowned(observer == Observer::kTenDegree ? TenDegreeBoundarySegments()
                                                             : BoundarySegmentTable);
    ref = made;
    return WhitePointError::kNone;
  }
  const double* lx = LocusXOf(observer);
  const double* ly = LocusYOf(observer);
  if (!StrictlyInsideBoundary(lx, ly, whiteX, whiteY)) return WhitePointError::kNotInsideBoundary;
  auto table = std::make_shared<BoundarySegments>();
  BuildBoundarySegments(lx, ly, whiteX, whiteY, *table);
  made.boundary = std::move(table);
  ref = made;
  return WhitePointError::kNone;
}

WhitePointError MakeColourReference(Observer observer, std::string_view whiteName,
                                    ColourReference& ref) {
  const NamedWhitePoint* white = FindWhitePoint(whiteName, observer);
  if (white == nullptr) return WhitePointError::kUnknownName;
  const WhitePointError error = MakeColourReference(observer, white->x, white->y, ref);
  if (error == WhitePointError::kNone) {
    ref.whiteName = white->name;
    // A colour 5e-9 from D65 thus counts as achromatic, while one that far from E keeps its hue.
    if (white->name != "E") ref.achromaticRadius = ColourReference::kTableWhiteRadius;
  }
  return error;
}

}  // namespace xyzwsv
