#include "boundary_hit.h"

#include <cmath>

#include "boundary_segments.h"
#include "spectral_locus.h"

namespace xyzwsv {

namespace {

/*
 * The exact test of segment i for the unit direction (a, b), and the hit it yields:
 *
 *     den = a dy - b dx,   r = (dy ex - dx ey) / den,   t = (ex b - ey a) / den,
 *
 * with these operations, so that distance, x, y and wavelength are bit for bit those of the
 * segment-by-segment scan. The segment qualifies when |den| > 1e-15 (not parallel, not of
 * zero length), r > 0 (in front of E) and -1e-12 <= t <= 1 + 1e-12 (a ray through a vertex
 * meets both segments that share it), and it replaces the kept hit only with a strictly
 * smaller r, so on an exact tie the lower index stays. The comparison with the kept r comes
 * before t, which is then needed only by a segment that can replace the hit: at the red end
 * a ray crosses dozens of segments at practically the same r, and most of them lose.
 */
struct Nearest {
  double best = 1e30;
  bool found = false;
  BoundaryHit kept;
};

void TestSegment(const BoundarySegments& table, int i, double a, double b, Nearest& n) {
  const BoundarySegment& g = table.segment[i];
  const double dx = g.dx;
  const double dy = g.dy;
  const double den = a * dy - b * dx;
  if (!(std::fabs(den) > 1e-15)) return;
  const double r = g.crossDE / den;
  if (!(r > 0)) return;
  if (!(r < n.best)) return;
  const double t = (g.ex * b - g.ey * a) / den;
  if (t < -1e-12 || t > 1.000000000001) return;

  n.kept.distance = r;
  n.kept.segment = i;
  n.kept.x = dx * t + g.x0;
  n.kept.y = dy * t + g.y0;
  if (i < kPurpleLineSegment) {
    n.kept.wavelength = (i + t) + kLocusFirstNm;
    n.kept.onPurpleLine = 0;
  } else {
    n.kept.wavelength = 0;
    n.kept.onPurpleLine = 1;
  }
  n.best = r;
  n.found = true;
}

}  // namespace

/*
 * Ray against polygon: the nearest of all 401 segments that the ray from E meets. E is the
 * white point the table was built for (boundary_segments.h): 1/3, 1/3 for the program's
 * default, any other point strictly inside the boundary when the user chooses one; the
 * argument below holds for each, with the premises it names checked when the table is built.
 *
 * The red end (699..780 nm) is a bundle of tiny, partly zero-length segments on x + y = 1
 * that meets the purple line's end at practically one point; there the last bits of r
 * decide which segment is reported. So every hit must come from the exact test above, and
 * only segments that cannot qualify may be left out. The angle index (boundary_segments.h,
 * built once from the table) does that: the pseudo-angle p of the direction selects a cell,
 * and only the cell's segments, in increasing order, get the exact test; so the exact test
 * sees the qualifying segments in the very order of the plain scan. A direction without a
 * pseudo-angle (NaN, infinite, or normalised to (0, 0) after an overflow) is tested against
 * all segments, as is every direction if the table's index would not fit.
 *
 * Why the cell lists every segment that the exact test accepts (eps = 2^-53 the unit
 * roundoff of double; fl() rounds; u = (a, b) the normalised direction, |u| within 4 eps
 * of 1; the table lies within 0 < x, y < 0.84):
 *
 * (1) Acceptance means |den| > 1e-15 and fl(crossDE / den) > 0. Rounding is monotone and
 *     fl(0) = 0, so crossDE / den > 0: crossDE != 0 and s = sign(den) = sign(crossDE),
 *     D = s den = |den| > 1e-15. (Segments with crossDE = 0 are in no list.)
 * (2) q = tNum / den (tNum = ex b - ey a as computed) has |fl(q) - q| <= eps |q|, so
 *     -1e-12 <= fl(q) <= 1 + 1e-12 gives -1.001e-12 D <= s tNum <= (1 + 1.001e-12) D.
 * (3) In exact arithmetic on the same doubles let C_j = (X_j - E) b - (Y_j - E) a and
 *     Delta = a (Y_n - Y_i) - b (X_n - X_i); then C_n = C_i - Delta. tNum and den evaluate
 *     C_i and Delta with one rounded difference per operand, two rounded products and one
 *     rounded difference, so |tNum - C_i| <= 3.01 eps (|X_i - E| + |Y_i - E|) < 4e-16 and
 *     |den - Delta| <= 3.01 eps (|dx| + |dy|) < 6e-16 (underflowing products add at most
 *     2^-1074 each); also D < 1.
 * (4) Hence both cone cross products are tiny, cross(v, u) = v_x b - v_y a:
 *     cross(-s (P_i - E), u) = -s C_i <= -s tNum + 4e-16 <= 1.001e-12 D + 4e-16 < 2e-12,
 *     cross(s (P_n - E), u) = s C_n = s C_i - s Delta <= (s tNum + 4e-16) - (D - 6e-16)
 *     <= 1.001e-12 D + 1e-15 < 2e-12.
 *     cross(v, u) <= 0 at both v = -s (P_i - E) and v = s (P_n - E) says that u lies in the
 *     cone between P_i - E and P_n - E, the directions in which the ray from E can meet the
 *     segment at all; so an accepted u lies in it up to 2e-12.
 * (5) On the unit circle, cross(v, u) <= 2e-12 is the closed half-circle bounded by the
 *     direction of v, widened at both ends by at most theta_v = asin(2e-12 / (|u| |v|)).
 *     The two widened half-circles of a cone narrower than half a turn meet in the cone
 *     widened by theta_i and theta_n, plus a sliver opposite it if, and only if, the cone is
 *     narrower than theta_i + theta_n. With minLength the shortest |P - E| of the table,
 *     theta_v <= theta = (pi / 2) 2e-12 / ((1 - 4 eps) minLength), about 2e-11 here.
 * (6) p is monotone in the angle with slope between 1/2 and 1, so an accepted direction has
 *     its exact p within theta of the cone's p-interval (modulo 4). The computed p is off by
 *     at most 4.01 eps: |a| + |b| and the quotient are rounded once each (the quotient is at
 *     most 1), 1 - r or 3 + r once more, to a result <= 4. The search takes p of the
 *     direction as given, before normalisation, whose angle differs from u's by less than
 *     2 eps (plus 2^-1074 where a quotient underflows); the index takes the vertices' p from the
 * rounded P - E (off the exact direction by less than 2 eps) and widens with one more rounding at
 * each end. (7) The index widens every cone's p-interval by margin = max(1e-9, 4 theta + 1e-14),
 *     which exceeds theta plus all the roundings of (6); it adds the widened opposite cone
 *     wherever a sliver as in (5) can exist (|crossDE| at most margin |P_i - E| |P_n - E|
 *     plus its rounding; no cone of this table is that narrow). So the computed p of an
 *     accepted direction lies in a widened interval of the segment, modulo 4 (p = 4 is a
 *     rounded direction just below a full turn, 0 and 4 are the same direction, and an
 *     interval that wraps is listed as [low, 4] and [0, high]).
 * (8) The search finds p's cell exactly: step k = floor(256 p) is exact (a product by a
 *     power of two), every break below the step's start k / 256 is <= p and every break
 *     from step k + 1 on is > p; the comparisons with the step's own breaks are exact. The
 *     index lists a segment in every cell from the cell of its interval's low end to the
 *     cell of its high end, that is in every cell that holds a p of the interval.
 *
 * So every segment that the exact test accepts is in the cell's list, and the exact test
 * decides on exactly the values and in exactly the order of the plain scan: the kept hit is
 * the same, bit for bit. A NaN direction fails every exact test, and a direction that
 * normalised to (0, 0) has den = 0 everywhere, as in the plain scan.
 */
namespace {

// The search for the unit direction (a, b); p is the pseudo-angle of the direction before
// normalisation.
void SearchUnitDirection(const BoundarySegments& table, double a, double b, double p, Nearest& n) {
  const BoundaryAngleIndex& x = table.index;
  // |a| + |b| >= |u|, close to 1, for every direction that has a pseudo-angle; p is then
  // in [0, 4], computed from finite components.
  if (x.usable && std::fabs(a) + std::fabs(b) >= 0.5) {
    const int step = static_cast<int>(p * (kAngleSteps / 4));
    const double* first = x.breaks + x.firstBreakOfStep[step];
    const double* last = x.breaks + x.firstBreakOfStep[step + 1];
    while (first != last && *first <= p) ++first;  // most steps hold no break or one
    const int cell = static_cast<int>(first - x.breaks);
    const int end = x.cellFirst[cell + 1];
    for (int k = x.cellFirst[cell]; k < end; ++k) TestSegment(table, x.segmentList[k], a, b, n);
  } else {
    for (int i = 0; i < kBoundarySegmentCount; ++i) TestSegment(table, i, a, b, n);
  }
}

}  // namespace

bool FindBoundaryHit(const BoundarySegments& table, double a, double b, BoundaryHit& hit) {
  const double len = std::sqrt(a * a + b * b);
  if (len < 1e-12) return false;
  Nearest n;
  SearchUnitDirection(table, a / len, b / len, PseudoAngle(a, b), n);
  if (n.found) hit = n.kept;
  return n.found;
}

/*
 * Both ways at once. (-a)(-a) = a a and (-a) / len = -(a / len) exactly in IEEE
 * arithmetic, so the opposite search sees exactly the negated unit direction that
 * FindBoundaryHit(-a, -b) would compute itself.
 */
bool FindBoundaryHitsBothWays(const BoundarySegments& table, double a, double b, double length,
                              BoundaryHit& forward, BoundaryHit& backward) {
  if (length < 1e-12) return false;
  const double ua = a / length;
  const double ub = b / length;
  Nearest ahead;
  SearchUnitDirection(table, ua, ub, PseudoAngle(a, b), ahead);
  if (!ahead.found) return false;
  Nearest behind;
  SearchUnitDirection(table, -ua, -ub, PseudoAngle(-a, -b), behind);
  if (!behind.found) return false;
  forward = ahead.kept;
  backward = behind.kept;
  return true;
}

}  // namespace xyzwsv
