#pragma once

#include <cstdint>

namespace xyzwsv {

struct BoundarySegments;

// Where the ray from the white point E in a given direction meets the closed colour boundary
// (spectral locus 380..780 nm closed by the purple line from 780 nm back to 380 nm).
struct BoundaryHit {
  double wavelength = 0;  // 380 + i + t on spectral segment i; 0 on the purple line
  double x = 0;           // chromaticity of the hit point
  double y = 0;
  double distance = 0;  // from E along the unit direction; always > 0
  std::int64_t onPurpleLine = 0;
  // The segment met: i from 380 + i nm to the next wavelength, or kPurpleLineSegment. At a
  // vertex the one the search kept (the nearer, or on a tie the lower index).
  std::int64_t segment = 0;
};

// Segment 400 of the boundary polygon runs from 780 nm back to 380 nm.
inline constexpr int kPurpleLineSegment = 400;

// Nearest meeting point of the ray from E in direction (a, b) with the boundary. False
// (hit untouched) for a direction shorter than 1e-12, with a NaN component, or so long that
// its squared length overflows, and when no segment qualifies.
bool FindBoundaryHit(double a, double b, BoundaryHit& hit);

// FindBoundaryHit along (a, b) and along (-a, -b), for a caller that already holds
// length = std::sqrt(a * a + b * b), computed exactly so: the same two results, bit for bit,
// with the normalisation done once. True when both searches find a hit; forward and backward
// are written only then.
bool FindBoundaryHitsBothWays(double a, double b, double length, BoundaryHit& forward,
                              BoundaryHit& backward);

// The same searches on the boundary `table` (boundary_segments.h: an observer's locus seen
// from its white point); the two above search the CIE 1931 2-degree boundary seen from E.
bool FindBoundaryHit(const BoundarySegments& table, double a, double b, BoundaryHit& hit);
bool FindBoundaryHitsBothWays(const BoundarySegments& table, double a, double b, double length,
                              BoundaryHit& forward, BoundaryHit& backward);

}  // namespace xyzwsv
