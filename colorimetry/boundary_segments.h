#pragma once

#include <cstdint>

namespace xyzwsv {

// The 401 segments of the closed boundary (400 spectral ones and the purple line).
inline constexpr int kBoundarySegmentCount = 401;

/*
 * What the boundary search needs of segment i (from P_i to P_n, n = i + 1, or 0 for the
 * purple line) that depends on the locus table and the white point E alone, computed from
 * the table with the very expressions of the search, so each value is bit for bit the one the
 * search would compute itself:
 *
 *     dx = X[n] - X[i],   dy = Y[n] - Y[i],   ex = X[i] - E,   ey = Y[i] - E,
 *     crossDE = dy ex - dx ey        (the numerator of the distance r),
 *     x0 = X[i], y0 = Y[i]           (the start the hit point is measured from).
 */
struct BoundarySegment {
  double dx, dy, ex, ey, crossDE;
  double x0, y0;
};

/*
 * The pseudo-angle of direction (a, b) (finite, not both zero): a number in [0, 4] that grows
 * with the angle counter-clockwise from the positive x axis, 1 per quarter turn, exact at the
 * axes, with slope d(pseudo-angle)/d(angle) = 1 / (|cos| + |sin|)^2 between 1/2 and 1. Three
 * correctly rounded operations, where atan2 would take a library call.
 */
inline double PseudoAngle(double a, double b) {
  const double r = a / ((a < 0 ? -a : a) + (b < 0 ? -b : b));
  return b < 0 ? 3 + r : 1 - r;
}

/*
 * The angle index: which segments a ray from E can meet, by the pseudo-angle p of its
 * direction. Every segment's cone (the directions from E between its two ends), widened by
 * margin, is an interval of p (taken modulo 4). The ends of all these intervals, sorted,
 * cut [0, 4] into cells: cell c holds the p with breaks[c - 1] <= p < breaks[c] (the first
 * cell starts at 0, the last one ends at 4 inclusive), and lists, in increasing order, the
 * segments whose widened interval reaches into it. To find the cell quickly, [0, 4] is also
 * cut into kAngleSteps equal steps; step k = floor(p kAngleSteps / 4) holds the breaks
 * firstBreakOfStep[k] .. firstBreakOfStep[k + 1] - 1 (a power of two, so that the step
 * number is an exact product). Most steps hold no break or one, and most cells list one
 * segment; the cells at the red end list the few dozen tiny segments a ray there can cross.
 */
inline constexpr int kAngleSteps = 1024;
// Each segment adds at most two intervals (its cone, and for a cone narrower than the
// margin the sliver opposite it), each at most two pieces after wrapping at 4.
inline constexpr int kMaxAngleBreaks = 8 * kBoundarySegmentCount;
inline constexpr int kAngleIndexCapacity = 16384;

struct BoundaryAngleIndex {
  // False when the table's lists would not fit, or when the table breaks a fact the margin
  // argument relies on (boundary_segments.cpp): then every direction is tested against
  // every segment.
  bool usable;
  int breakCount;
  double breaks[kMaxAngleBreaks];
  std::uint16_t firstBreakOfStep[kAngleSteps + 2];
  // Cell c lists segmentList[cellFirst[c] .. cellFirst[c + 1]).
  std::uint16_t cellFirst[kMaxAngleBreaks + 2];
  std::uint16_t segmentList[kAngleIndexCapacity];
};

// The boundary of one observer's diagram (its locus, kLocusPointCount points from 380 nm in
// 1 nm steps, closed by the purple line) seen from one white point: everything a ray from
// that white point needs. The rays of the construction start at (whiteX, whiteY).
struct BoundarySegments {
  const double* locusX;  // the observer's locus the table was built from (not owned)
  const double* locusY;
  double whiteX;
  double whiteY;
  BoundarySegment segment[kBoundarySegmentCount];
  BoundaryAngleIndex index;
};

// Derives the segments and the angle index of the locus (locusX, locusY) seen from the white
// point (whiteX, whiteY). The arrays must outlive the table. Safe to call from many threads
// for different tables.
void BuildBoundarySegments(const double* locusX, const double* locusY, double whiteX, double whiteY,
                           BoundarySegments& table);

// The CIE 1931 2-degree boundary seen from E: filled by PrecomputeBoundarySegments,
// read-only afterwards.
extern BoundarySegments BoundarySegmentTable;

// Derives BoundarySegmentTable from LocusX and LocusY with the white point E.
// LoadSpectralLocus calls it, so the table always matches the arrays it was loaded from.
void PrecomputeBoundarySegments();

// The CIE 1964 10-degree boundary (Locus10X, Locus10Y) seen from E, built alike on first use
// (after LoadSpectralLocus; safe from many threads) and read-only afterwards. Only the
// commands that ask for the 10-degree observer need it: building it at every start would
// cost as much as the 2-degree table.
const BoundarySegments& TenDegreeBoundarySegments();

}  // namespace xyzwsv
