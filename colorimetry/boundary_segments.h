#pragma once

namespace xyzwsv {

// The 401 segments of the closed boundary (400 spectral ones and the purple line).
inline constexpr int kBoundarySegmentCount = 401;
// Slots per array: the segment count rounded up to whole vectors of four doubles. The extra
// slots hold zeros, which no direction accepts.
inline constexpr int kBoundarySegmentSlots = 404;

/*
 * What the boundary search needs of each segment i (from P_i to P_n, n = i + 1, or 0 for the
 * purple line) that depends on the locus table alone, computed from LocusX and LocusY with
 * the very expressions of the search, so every value is bit for bit the one the search would
 * compute itself:
 *
 *     dx = X[n] - X[i],   dy = Y[n] - Y[i],   ex = X[i] - E,   ey = Y[i] - E,
 *     crossDE = dy ex - dx ey        (the numerator of the distance r).
 *
 * The oriented copies are dx, dy, ex, ey multiplied by the sign of crossDE (+1 or -1, and 0
 * when crossDE is 0, which makes the segment unacceptable to every direction). Multiplying
 * by +-1 is exact and rounding is symmetric, so with them the denominator and the numerator
 * of t come out exactly negated when crossDE < 0.
 */
struct BoundarySegments {
  alignas(32) double dx[kBoundarySegmentSlots];
  alignas(32) double dy[kBoundarySegmentSlots];
  alignas(32) double ex[kBoundarySegmentSlots];
  alignas(32) double ey[kBoundarySegmentSlots];
  alignas(32) double crossDE[kBoundarySegmentSlots];
  alignas(32) double orientedDx[kBoundarySegmentSlots];
  alignas(32) double orientedDy[kBoundarySegmentSlots];
  alignas(32) double orientedEx[kBoundarySegmentSlots];
  alignas(32) double orientedEy[kBoundarySegmentSlots];
};

// Filled by PrecomputeBoundarySegments; read-only afterwards.
extern BoundarySegments BoundarySegmentTable;

// Derives BoundarySegmentTable from LocusX and LocusY. LoadSpectralLocus calls it, so the
// table always matches the arrays it was loaded from.
void PrecomputeBoundarySegments();

}  // namespace xyzwsv
