// The boundary search of a benchmark-only program: the plain scan under the product's name.
// Linked as an object ahead of the colorimetry library, it takes the place of the fast
// search there (the archive member that holds the fast one is then never pulled in), so the
// very same program code runs with the segment-by-segment reference.
#include "colorimetry/boundary_hit.h"
#include "colorimetry/boundary_hit_plain.h"

namespace xyzwsv {

bool FindBoundaryHit(double a, double b, BoundaryHit& hit) {
  return FindBoundaryHitPlain(a, b, hit);
}

bool FindBoundaryHitsBothWays(double a, double b, double length, BoundaryHit& forward,
                              BoundaryHit& backward) {
  return FindBoundaryHitsBothWaysPlain(a, b, length, forward, backward);
}

}  // namespace xyzwsv
