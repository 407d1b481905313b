#include "boundary_segments.h"

#include "spectral_locus.h"
#include "white_point.h"

namespace xyzwsv {

BoundarySegments BoundarySegmentTable;

void PrecomputeBoundarySegments() {
  BoundarySegments& s = BoundarySegmentTable;
  s = BoundarySegments{};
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
    const double orientation = crossDE > 0 ? 1.0 : crossDE < 0 ? -1.0 : 0.0;
    s.orientedDx[i] = orientation * dx;
    s.orientedDy[i] = orientation * dy;
    s.orientedEx[i] = orientation * ex;
    s.orientedEy[i] = orientation * ey;
  }
}

}  // namespace xyzwsv
