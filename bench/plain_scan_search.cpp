// The boundary search of a benchmark-only program: the plain scan under the product's name
// (the searches on a given table; the default table's wrappers, boundary_hit_default.cpp,
// then call these).
// Linked as an object ahead of the colorimetry library, it takes the place of the fast
// search there (the archive member that holds the fast one is then never pulled in), so the
// very same program code runs with the segment-by-segment reference.
#include "colorimetry/boundary_hit.h"
#include "colorimetry/boundary_hit_plain.h"

namespace xyzwsv {

bool FindBoundaryHit(const BoundarySegments& table, double a, double b, BoundaryHit& hit) {
  return FindBoundaryHitPlain(table, a, b, hit);
}

bool FindBoundaryHitsBothWays(const BoundarySegments& table, double a, double b, double length,
                              BoundaryHit& forward, BoundaryHit& backward) {
  return FindBoundaryHitsBothWaysPlain(table, a, b, length, forward, backward);
}

}  // namespace xyzwsv
