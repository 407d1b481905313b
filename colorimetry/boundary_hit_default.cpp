// The boundary searches on the program's default boundary: the CIE 1931 2-degree locus seen
// from E. Apart from the searches themselves (boundary_hit.cpp), so that a benchmark build
// can put the plain scan in their place and keep these.
#include "colorimetry/boundary_hit.h"
#include "colorimetry/boundary_segments.h"

namespace xyzwsv {

bool FindBoundaryHit(double a, double b, BoundaryHit& hit) {
  return FindBoundaryHit(BoundarySegmentTable, a, b, hit);
}

bool FindBoundaryHitsBothWays(double a, double b, double length, BoundaryHit& forward,
                              BoundaryHit& backward) {
  return FindBoundaryHitsBothWays(BoundarySegmentTable, a, b, length, forward, backward);
}

}  // namespace xyzwsv
