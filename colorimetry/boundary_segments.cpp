#include "boundary_segments.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "spectral_locus.h"
#include "white_point.h"

namespace xyzwsv {

BoundarySegments BoundarySegmentTable;

namespace {

constexpr double kUnitRoundoff = 0x1p-53;

/*
 * The widening of the cones (why it suffices is shown in boundary_hit.cpp). A direction
 * that the exact test accepts lies at most theta = (pi / 2) 2e-12 / ((1 - 4 eps)
 * minLength) radians outside the segment's cone, minLength the shortest distance of a table
 * point from E, and the pseudo-angle moves by no more than the angle. The margin is four
 * times that plus 1e-14 for the roundings of the pseudo-angles, and at least 1e-9: for this
 * table some fifty times what the argument needs, and still far below the width of the
 * tiny segments at the red end (1e-8 and more).
 */
double AngleMargin(double minLength) {
  const double outside =
      (std::numbers::pi / 2) * 2e-12 / ((1 - 4 * kUnitRoundoff) * minLength * (1 - 1e-15));
  return std::max(1e-9, 4 * outside + 1e-14);
}

struct PseudoAngleInterval {
  double low, high;  // low <= high; may reach below 0 or above 4 (the circle wraps at 4)
};

// The counter-clockwise cone from (fromX, fromY) to (toX, toY), widened by margin.
PseudoAngleInterval WidenedCone(double fromX, double fromY, double toX, double toY, double margin) {
  const double from = PseudoAngle(fromX, fromY);
  double to = PseudoAngle(toX, toY);
  // A cone narrower than half a turn spans less than 2 in pseudo-angle. An end that lies
  // "before" its start by more than rounding means the cone crosses the positive x axis.
  if (to < from - 0.5) to += 4;
  return {from - margin, std::max(to, from) + margin};
}

// Calls visit(interval) with the widened cone of segment i and, for a cone narrower than
// the widening, the widened opposite cone (see boundary_hit.cpp; this table has none).
// Segments that no direction can meet (crossDE = 0) have none.
template <typename Visit>
void ForEachIntervalOfSegment(const BoundarySegments& s, int i, double margin, Visit visit) {
  const BoundarySegment& g = s.segment[i];
  if (g.crossDE == 0) return;
  // The cone runs counter-clockwise from the end seen first to the other one.
  const int n = i < kBoundarySegmentCount - 1 ? i + 1 : 0;
  const double ix = g.ex, iy = g.ey;
  const double nx = s.locusX[n] - s.whiteX, ny = s.locusY[n] - s.whiteY;
  const bool counterClockwise = g.crossDE > 0;
  const double fromX = counterClockwise ? ix : nx, fromY = counterClockwise ? iy : ny;
  const double toX = counterClockwise ? nx : ix, toY = counterClockwise ? ny : iy;
  visit(WidenedCone(fromX, fromY, toX, toY, margin));
  // |crossDE| = |P_i - E| |P_n - E| sin(cone), up to its rounding.
  const double crossError =
      8 * kUnitRoundoff * (std::fabs(g.dx) + std::fabs(g.dy)) * (std::fabs(g.ex) + std::fabs(g.ey));
  if (std::fabs(g.crossDE) <= margin * std::hypot(ix, iy) * std::hypot(nx, ny) + crossError) {
    visit(WidenedCone(-fromX, -fromY, -toX, -toY, margin));
  }
}

// Calls visit(low, high) with the pieces of the interval within [0, 4].
template <typename Visit>
void ForEachPiece(PseudoAngleInterval v, Visit visit) {
  if (!(v.high - v.low < 4)) {
    visit(0.0, 4.0);
  } else if (v.low < 0) {
    visit(v.low + 4, 4.0);
    visit(0.0, v.high);
  } else if (v.high > 4) {
    visit(v.low, 4.0);
    visit(0.0, v.high - 4);
  } else {
    visit(v.low, v.high);
  }
}

/*
 * The facts of the table that the margin argument (boundary_hit.cpp) takes for granted,
 * checked rather than trusted, since the table is data:
 *
 * - every point is finite and lies within 0 < x, y < 0.84, and so does the white point E;
 *   every point has |X - E| + |Y - E| < 1.02 (true for E = 1/3, checked for any other
 *   white point) and |dx| + |dy| < 1.68, which bound the rounding errors of the cross
 *   products by 4e-16 and 6e-16 (step (3));
 * - every segment has |dx| + |dy| < 1, so that |den| < 1 for a unit direction (step (3),
 *   D < 1, used in step (4));
 * - no point lies at E (minLength > 0), so that the widening theta is finite (step (5));
 * - the margin that results is finite.
 *
 * When one of them fails the index is not built, and every search tests every segment.
 */
bool MarginPremisesHold(const BoundarySegments& s, double minLength, double margin) {
  for (int i = 0; i < kLocusPointCount; ++i) {
    const double x = s.locusX[i], y = s.locusY[i];
    if (!(x > 0 && x < 0.84 && y > 0 && y < 0.84)) return false;
  }
  if (!(s.whiteX > 0 && s.whiteX < 0.84 && s.whiteY > 0 && s.whiteY < 0.84)) return false;
  for (const BoundarySegment& g : s.segment) {
    if (!(std::fabs(g.dx) + std::fabs(g.dy) < 1)) return false;
    if (!(std::fabs(g.ex) + std::fabs(g.ey) < 1.02)) return false;
  }
  return minLength > 0 && std::isfinite(margin);
}

void BuildAngleIndex(BoundarySegments& s, double minLength) {
  BoundaryAngleIndex& x = s.index;
  const double margin = AngleMargin(minLength);
  x.usable = false;
  if (!MarginPremisesHold(s, minLength, margin)) return;

  // The breaks: where each piece [low, high] begins and the next double after it ends,
  // inside (0, 4), sorted, each once; so that no cell reaches past a piece's end by more
  // than it must.
  int count = 0;
  for (int i = 0; i < kBoundarySegmentCount; ++i) {
    ForEachIntervalOfSegment(s, i, margin, [&](PseudoAngleInterval v) {
      ForEachPiece(v, [&](double low, double high) {
        for (const double end : {low, std::nextafter(high, 5.0)}) {
          if (end > 0 && end < 4 && count < kMaxAngleBreaks) x.breaks[count++] = end;
        }
      });
    });
  }
  std::sort(x.breaks, x.breaks + count);
  count = static_cast<int>(std::unique(x.breaks, x.breaks + count) - x.breaks);
  x.breakCount = count;
  const double* breaksBegin = x.breaks;
  const double* breaksEnd = x.breaks + count;
  // The cell of p: the number of breaks <= p.
  auto cellOf = [&](double p) {
    return static_cast<int>(std::upper_bound(breaksBegin, breaksEnd, p) - x.breaks);
  };

  // Steps: the breaks below k / 256 (exact: a quotient by a power of two).
  for (int k = 0; k <= kAngleSteps; ++k) {
    const double stepStart = k / (kAngleSteps / 4.0);
    x.firstBreakOfStep[k] =
        static_cast<std::uint16_t>(std::lower_bound(breaksBegin, breaksEnd, stepStart) - x.breaks);
  }
  x.firstBreakOfStep[kAngleSteps + 1] = static_cast<std::uint16_t>(count);

  // Lists, cell by cell in segment order: first count the entries, then fill them in.
  const int cells = count + 1;
  std::vector<int> entries(cells, 0);
  std::vector<int> lastSegment(cells);
  for (int pass = 0; pass < 2; ++pass) {
    std::fill(lastSegment.begin(), lastSegment.end(), -1);
    for (int i = 0; i < kBoundarySegmentCount; ++i) {
      ForEachIntervalOfSegment(s, i, margin, [&](PseudoAngleInterval v) {
        ForEachPiece(v, [&](double low, double high) {
          for (int c = cellOf(low); c <= cellOf(high); ++c) {
            if (lastSegment[c] == i) continue;  // reached twice by the same segment
            lastSegment[c] = i;
            if (pass == 0) {
              ++entries[c];
            } else {
              x.segmentList[x.cellFirst[c] + entries[c]++] = static_cast<std::uint16_t>(i);
            }
          }
        });
      });
    }
    if (pass == 0) {
      int used = 0;
      for (int c = 0; c < cells; ++c) {
        x.cellFirst[c] = static_cast<std::uint16_t>(std::min(used, kAngleIndexCapacity));
        used += entries[c];
        entries[c] = 0;
      }
      if (used > kAngleIndexCapacity) return;  // unusable: every search tests every segment
      x.cellFirst[cells] = static_cast<std::uint16_t>(used);
    }
  }
  x.usable = true;
}

}  // namespace

void BuildBoundarySegments(const double* locusX, const double* locusY, double whiteX, double whiteY,
                           BoundarySegments& s) {
  s.locusX = locusX;
  s.locusY = locusY;
  s.whiteX = whiteX;
  s.whiteY = whiteY;
  double minLength = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kBoundarySegmentCount; ++i) {
    const int n = i < kBoundarySegmentCount - 1 ? i + 1 : 0;
    BoundarySegment& g = s.segment[i];
    g.dx = locusX[n] - locusX[i];
    g.dy = locusY[n] - locusY[i];
    g.ex = locusX[i] - whiteX;
    g.ey = locusY[i] - whiteY;
    g.crossDE = g.dy * g.ex - g.dx * g.ey;
    g.x0 = locusX[i];
    g.y0 = locusY[i];
    minLength = std::min(minLength, std::hypot(g.ex, g.ey));
  }
  BuildAngleIndex(s, minLength);
}

void PrecomputeBoundarySegments() {
  BuildBoundarySegments(LocusX, LocusY, kWhiteE, kWhiteE, BoundarySegmentTable);
}

const BoundarySegments& TenDegreeBoundarySegments() {
  static const BoundarySegments table = [] {
    BoundarySegments built;
    BuildBoundarySegments(Locus10X, Locus10Y, kWhiteE, kWhiteE, built);
    return built;
  }();
  return table;
}

}  // namespace xyzwsv
