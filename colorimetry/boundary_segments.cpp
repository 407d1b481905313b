#include "boundary_segments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "spectral_locus.h"
#include "white_point.h"

namespace xyzwsv {

BoundarySegments BoundarySegmentTable;

namespace {

/*
 * The pre-test's tolerance (the proof is in boundary_hit.cpp). With u_f = 2^-24 and
 * u = 2^-53 the unit roundoffs of float and double, mx and my the largest |X - E| and
 * |Y - E| of the table, the single-precision cross products differ from the exact ones by
 * at most (4 u_f + u + 8 u_f^2) (1 + 4 u) (mx + my) plus 2^-147 for underflow; a segment
 * that the exact test accepts has exact cross products of at most 2e-12. The tolerance is
 * twice the sum, rounded up to a float.
 */
float ConeTolerance(double mx, double my) {
  const double uf = std::ldexp(1.0, -24);
  const double u = std::ldexp(1.0, -53);
  const double floatError =
      (4 * uf + u + 8 * uf * uf) * (1 + 4 * u) * (mx + my) + std::ldexp(1.0, -147);
  const double bound = 2 * (floatError + 2e-12);
  float tolerance = static_cast<float>(bound);
  if (tolerance < bound) tolerance = std::nextafter(tolerance, 1.0f);
  return tolerance;
}

}  // namespace

void PrecomputeBoundarySegments() {
  BoundarySegments& s = BoundarySegmentTable;
  const float none = std::numeric_limits<float>::quiet_NaN();
  double mx = 0;
  double my = 0;
  for (int i = 0; i < kBoundarySegmentSlots; ++i) {
    s.dx[i] = s.dy[i] = s.ex[i] = s.ey[i] = s.crossDE[i] = 0;
    s.coneStartX[i] = s.coneStartY[i] = s.coneEndX[i] = s.coneEndY[i] = none;
  }
  for (int i = 0; i < kBoundarySegmentCount; ++i) {
    const int n = i < kBoundarySegmentCount - 1 ? i + 1 : 0;
    const double dx = LocusX[n] - LocusX[i];
    const double dy = LocusY[n] - LocusY[i];
    const double ex = LocusX[i] - kWhiteE;
    const double ey = LocusY[i] - kWhiteE;
    const double crossDE = dy * ex - dx * ey;
    s.dx[i] = dx;
    s.dy[i] = dy;
    s.ex[i] = ex;
    s.ey[i] = ey;
    s.crossDE[i] = crossDE;
    mx = std::max(mx, std::fabs(ex));
    my = std::max(my, std::fabs(ey));
    if (crossDE == 0) continue;
    const double orientation = crossDE > 0 ? 1.0 : -1.0;
    s.coneStartX[i] = static_cast<float>(-orientation * ex);
    s.coneStartY[i] = static_cast<float>(-orientation * ey);
    s.coneEndX[i] = static_cast<float>(orientation * (LocusX[n] - kWhiteE));
    s.coneEndY[i] = static_cast<float>(orientation * (LocusY[n] - kWhiteE));
  }
  s.coneTolerance = ConeTolerance(mx, my);
}

}  // namespace xyzwsv
