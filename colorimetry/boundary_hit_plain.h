#pragma once

#include "boundary_hit.h"

namespace xyzwsv {

// The boundary search written straight from its formulas: every segment's cross products and
// both quotients, tested one after the other. FindBoundaryHit gives bit for bit the same
// results faster; this one stays as the reference of the differential test and the benchmark.
bool FindBoundaryHitPlain(double a, double b, BoundaryHit& hit);
// FindBoundaryHitsBothWays as two plain scans (length is not needed: each scan computes it).
bool FindBoundaryHitsBothWaysPlain(double a, double b, double length, BoundaryHit& forward,
                                   BoundaryHit& backward);
// The same on the locus and white point of `table` (only those: none of its precomputed
// values), the reference for the searches on any observer's boundary and white point.
bool FindBoundaryHitPlain(const BoundarySegments& table, double a, double b, BoundaryHit& hit);
bool FindBoundaryHitsBothWaysPlain(const BoundarySegments& table, double a, double b,
                                   double length, BoundaryHit& forward, BoundaryHit& backward);

}  // namespace xyzwsv
