#pragma once

#include <cstdint>

namespace xyzwsv {

// The 401 segments of the closed boundary (400 spectral ones and the purple line).
inline constexpr int kBoundarySegmentCount = 401;
// The boundary search looks at the segments in blocks of 16; the arrays are padded to whole
// blocks with segments that no direction can meet.
inline constexpr int kBoundaryBlockSize = 16;
inline constexpr int kBoundaryBlockCount =
    (kBoundarySegmentCount + kBoundaryBlockSize - 1) / kBoundaryBlockSize;              // 26
inline constexpr int kBoundarySegmentSlots = kBoundaryBlockCount * kBoundaryBlockSize;  // 416

/*
 * What the boundary search needs of each segment i (from P_i to P_n, n = i + 1, or 0 for the
 * purple line) that depends on the locus table alone.
 *
 * For the exact test, computed from LocusX and LocusY with the very expressions of the
 * search, so each value is bit for bit the one the search would compute itself:
 *
 *     dx = X[n] - X[i],   dy = Y[n] - Y[i],   ex = X[i] - E,   ey = Y[i] - E,
 *     crossDE = dy ex - dx ey        (the numerator of the distance r).
 *
 * For the pre-test, in single precision, the two vertices seen from E, oriented by the sign
 * s of crossDE: coneStart = -s (X[i] - E, Y[i] - E) and coneEnd = s (X[n] - E, Y[n] - E).
 * A direction u can meet the segment in front of E only if it lies in the cone between the
 * two, that is when both cross(coneStart, u) and cross(coneEnd, u) are <= 0 (up to
 * coneTolerance). Segments with crossDE = 0 (zero length, or on a line through E), which
 * no direction can meet, and the padding carry NaN there, which fails every comparison.
 */
struct BoundarySegments {
  alignas(16) double dx[kBoundarySegmentSlots];
  alignas(16) double dy[kBoundarySegmentSlots];
  alignas(16) double ex[kBoundarySegmentSlots];
  alignas(16) double ey[kBoundarySegmentSlots];
  alignas(16) double crossDE[kBoundarySegmentSlots];
  alignas(16) float coneStartX[kBoundarySegmentSlots];
  alignas(16) float coneStartY[kBoundarySegmentSlots];
  alignas(16) float coneEndX[kBoundarySegmentSlots];
  alignas(16) float coneEndY[kBoundarySegmentSlots];
  // Bound on the single-precision cross products' error plus the search's t tolerance
  // (derived in boundary_hit.cpp); a segment is a candidate when both are <= it.
  float coneTolerance;
};

// Filled by PrecomputeBoundarySegments; read-only afterwards.
extern BoundarySegments BoundarySegmentTable;

// Derives BoundarySegmentTable from LocusX and LocusY. LoadSpectralLocus calls it, so the
// table always matches the arrays it was loaded from.
void PrecomputeBoundarySegments();

}  // namespace xyzwsv
