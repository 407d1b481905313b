#include "boundary_hit.h"

#include <cmath>

#include "boundary_segments.h"
#include "spectral_locus.h"

namespace xyzwsv {

namespace {

/*
 * Pre-test bounds for the segment position t, with a margin of 0.5e-12 beyond the accepted
 * range -1e-12 <= t <= 1 + 1e-12 (see the proof below).
 */
constexpr double kPreTestLowT = -1.5e-12;
constexpr double kPreTestHighT = 1.0000000000015;

}  // namespace

/*
 * Ray against polygon: the nearest of all 401 segments that the ray from E meets.
 *
 * With u = (a, b) / |(a, b)|, segment i from P_i to P_n (n = i + 1, or 0 for the purple
 * line), d = P_n - P_i and e = P_i - E, the ray E + r u meets the segment at P_i + t d when
 *
 *     den = u x d = a dy - b dx,     r = (d x e) / den,     t = (e x u) / den.
 *
 * A segment qualifies when |den| > 1e-15 (not parallel, not of zero length), r > 0 (in
 * front of E) and -1e-12 <= t <= 1 + 1e-12 (the tolerance lets a ray through a vertex meet
 * both segments that share it); only a strictly smaller r replaces the kept hit, so on an
 * exact tie the lower index wins. In the red-end bundle of tiny segments on x + y = 1 the
 * last bits of r decide which one is reported, so every kept hit must be computed with
 * exactly these formulas in this order.
 *
 * The search runs in two passes. The first is branch-free and vectorises: for every segment
 * it computes, without dividing, whether the segment can qualify at all. The second runs
 * the exact test above, in segment order, on the candidates alone. The numerator d x e of r
 * depends on the table only and comes precomputed (BoundarySegmentTable), with the same
 * operations, hence the same bits.
 *
 * Why the pre-test never rejects a segment that the exact test accepts. Let s be the sign of
 * crossDE = d x e (0 when crossDE = 0) and D = a (s dy) - b (s dx), N = (s ex) b - (s ey) a,
 * computed from the oriented table copies. For s = +-1 the products differ from those of
 * den and tNum = e x u only in sign, and round-to-nearest is symmetric, so D = s den and
 * N = s tNum exactly; and t = tNum / den = N / D bit for bit, because negating both operands
 * of a division does not change its rounded result. The pre-test keeps a segment when
 *
 *     D > 1e-15  and  N >= fl(-1.5e-12 D)  and  N <= fl(1.0000000000015 D).
 *
 * (1) Suppose the exact test accepts. Then |den| > 1e-15 and r = fl(crossDE / den) > 0.
 *     Rounding is monotone and fl(0) = 0, so the real quotient is > 0: crossDE != 0 and it
 *     has the sign of den. Hence s = sign(den) and D = |den| > 1e-15. (A NaN direction makes
 *     den NaN; the exact test rejects it and so does D > 1e-15.)
 * (2) With D > 1e-15 the products -1.5e-12 D and 1.0000000000015 D have magnitudes above
 *     1e-27, far in the normal range, so each rounds with relative error at most u = 2^-53.
 *     If N < fl(-1.5e-12 D) <= -1.5e-12 D (1 - u), the real quotient q = N / D is below
 *     -1.5e-12 (1 - u), and fl(q) <= q (1 - u) < -1.4999e-12 < -1e-12: the exact test
 *     rejects by t < -1e-12. If N > fl(1.0000000000015 D) >= 1.0000000000015 D (1 - u),
 *     then fl(q) >= q (1 - u) > 1.0000000000015 (1 - u)^2 > 1 + 1.4e-12 > 1.000000000001:
 *     the exact test rejects by t > 1 + 1e-12. (|N| < 2 and D > 1e-15, so q neither
 *     overflows nor leaves the normal range.)
 * So every segment that the exact test accepts is a candidate. The exact test then decides
 * exactly as before on the same values, in the same order, and the kept hit is the same.
 */
bool FindBoundaryHit(double a, double b, BoundaryHit& hit) {
  const double len = std::sqrt(a * a + b * b);
  if (len < 1e-12) return false;
  a = a / len;
  b = b / len;

  const BoundarySegments& s = BoundarySegmentTable;
  // The three tests are joined with & rather than &&, and the flag is a double, so the
  // loop has no branch and compares, masks and stores whole vectors of doubles.
  alignas(32) double candidate[kBoundarySegmentSlots];
  for (int i = 0; i < kBoundarySegmentSlots; ++i) {
    const double den = a * s.orientedDy[i] - b * s.orientedDx[i];
    const double tNum = s.orientedEx[i] * b - s.orientedEy[i] * a;
    const bool possible =
        (den > 1e-15) & (tNum >= kPreTestLowT * den) & (tNum <= kPreTestHighT * den);
    candidate[i] = possible ? 1.0 : 0.0;
  }

  double best = 1e30;
  bool found = false;
  BoundaryHit kept;
  for (int i = 0; i < kBoundarySegmentCount; ++i) {
    if (candidate[i] == 0) continue;
    const double dx = s.dx[i];
    const double dy = s.dy[i];
    const double den = a * dy - b * dx;
    if (!(std::fabs(den) > 1e-15)) continue;
    const double ex = s.ex[i];
    const double ey = s.ey[i];
    const double r = s.crossDE[i] / den;
    if (!(r > 0)) continue;
    const double t = (ex * b - ey * a) / den;
    if (t < -1e-12 || t > 1.000000000001) continue;
    if (!(r < best)) continue;

    kept.distance = r;
    kept.x = dx * t + LocusX[i];
    kept.y = dy * t + LocusY[i];
    if (i < kPurpleLineSegment) {
      kept.wavelength = (i + t) + kLocusFirstNm;
      kept.onPurpleLine = 0;
    } else {
      kept.wavelength = 0;
      kept.onPurpleLine = 1;
    }
    best = r;
    found = true;
  }
  if (found) hit = kept;
  return found;
}

}  // namespace xyzwsv
