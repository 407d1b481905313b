#include "boundary_hit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "boundary_segments.h"
#include "spectral_locus.h"

namespace xyzwsv {

namespace {

/*
 * The exact test of segment i for the unit direction (a, b), and the hit it yields:
 *
 *     den = a dy - b dx,   r = (dy ex - dx ey) / den,   t = (ex b - ey a) / den,
 *
 * in this order and with these operations, so that distance, x, y and wavelength are bit
 * for bit those of the segment-by-segment scan. The segment qualifies when |den| > 1e-15
 * (not parallel, not of zero length), r > 0 (in front of E) and -1e-12 <= t <= 1 + 1e-12
 * (a ray through a vertex meets both segments that share it), and it replaces the kept hit
 * only with a strictly smaller r, so on an exact tie the lower index stays.
 */
void TestSegment(int i, double a, double b, double& best, BoundaryHit& kept, bool& found) {
  const BoundarySegments& s = BoundarySegmentTable;
  const double dx = s.dx[i];
  const double dy = s.dy[i];
  const double den = a * dy - b * dx;
  if (!(std::fabs(den) > 1e-15)) return;
  const double ex = s.ex[i];
  const double ey = s.ey[i];
  const double r = s.crossDE[i] / den;
  if (!(r > 0)) return;
  const double t = (ex * b - ey * a) / den;
  if (t < -1e-12 || t > 1.000000000001) return;
  if (!(r < best)) return;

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

}  // namespace

/*
 * Ray against polygon: the nearest of all 401 segments that the ray from E meets.
 *
 * The red end (699..780 nm) is a bundle of tiny, partly zero-length segments on x + y = 1
 * that meets the purple line's end at practically one point; there the last bits of r
 * decide which segment is reported. So every hit must come from the exact test above, and
 * only the work on segments that cannot qualify may be saved. Two passes over all segments:
 *
 * 1. A branch-free pre-test in single precision, four segments per SSE2 vector: the ray
 *    can meet segment i in front of E only if its direction u lies in the cone between the
 *    vertices seen from E. With v_start = -s (P_i - E), v_end = s (P_n - E), s the sign of
 *    crossDE = d x e, that is cross(v_start, u) <= 0 and cross(v_end, u) <= 0, where
 *    cross(v, u) = v_x b - v_y a. The segment is a candidate when both computed values are
 *    at most the tolerance T of BoundarySegmentTable. Each block of 16 segments also
 *    records whether it holds a candidate.
 * 2. The exact test on the candidates, in increasing segment order, skipping empty blocks.
 *
 * Why the pre-test never rejects a segment that the exact test accepts (eps = 2^-53 and
 * eps_f = 2^-24 the unit roundoffs of double and float; fl() rounds; |a|, |b| <= 1 + 4 eps
 * after normalisation; the table lies within 0 < x, y < 0.84):
 *
 * (1) Acceptance means |den| > 1e-15 and fl(crossDE / den) > 0. Rounding is monotone and
 *     fl(0) = 0, so crossDE / den > 0: crossDE != 0 (the segment has a cone, not NaN) and
 *     s = sign(den), so D = s den = |den| > 1e-15.
 * (2) q = tNum / den (tNum = ex b - ey a as computed) has |fl(q) - q| <= eps |q|, so
 *     -1e-12 <= fl(q) <= 1 + 1e-12 gives -1.001e-12 D <= s tNum <= (1 + 1.001e-12) D.
 * (3) In exact arithmetic on the same doubles let C_j = (X_j - E) b - (Y_j - E) a and
 *     Delta = a (Y_n - Y_i) - b (X_n - X_i); then C_n = C_i - Delta. tNum and den evaluate
 *     C_i and Delta with one rounded difference per operand, two rounded products and one
 *     rounded difference, so |tNum - C_i| <= 3.01 eps (|X_i - E| + |Y_i - E|) < 4e-16 and
 *     |den - Delta| <= 3.01 eps (|dx| + |dy|) < 6e-16 (underflowing products add at most
 *     2^-1074 each); also D < 1.
 * (4) Hence the exact cone cross products are tiny: cross(-s (P_i - E), u) = -s C_i <=
 *     -s tNum + 4e-16 <= 1.001e-12 D + 4e-16 < 2e-12, and cross(s (P_n - E), u) =
 *     s C_n = s C_i - s Delta <= (s tNum + 4e-16) - (D - 6e-16) <= 1.001e-12 D + 1e-15
 *     < 2e-12.
 * (5) The pre-test computes w = fl_f(fl_f(b_f V_x) - fl_f(a_f V_y)) with a_f = fl_f(a),
 *     b_f = fl_f(b) and V the float of the double +-s (P - E). Each product is off by a
 *     relative (1 + eps_f)^3 (1 + eps) - 1 <= 3 eps_f + eps + 4 eps_f^2, the difference adds
 *     eps_f of its value, so |w - cross(+-s (P - E), u)| <= (4 eps_f + eps + 8 eps_f^2) (1 + 4 eps)
 *     (mx + my), mx and my the largest |X - E| and |Y - E| of the table, plus 2^-147 for
 *     underflow (a component of u below 2^-126).
 * (6) T = 2 (bound + 2e-12), rounded up to a float, so by (4) and (5) w < 2e-12 + bound < T
 *     at both vertices: the segment is a candidate.
 *
 * A NaN direction fails both tests (every comparison with NaN is false), and a direction
 * that normalised to (0, 0) passes the pre-test everywhere and fails every exact test, as
 * in the plain scan. The exact test then decides on exactly the values and in exactly the
 * order of the plain scan, so the kept hit is the same, bit for bit.
 */
bool FindBoundaryHit(double a, double b, BoundaryHit& hit) {
  const double len = std::sqrt(a * a + b * b);
  if (len < 1e-12) return false;
  a = a / len;
  b = b / len;

  // Pass 1, without a branch: vector multiplies, a maximum, a compare and packs into byte
  // flags. A segment that the exact test accepts has both values at most the tolerance, so
  // their maximum is too. A NaN cone (zero-length segment, padding) or a NaN direction
  // makes both values NaN, and the comparison fails.
  const BoundarySegments& s = BoundarySegmentTable;
  const float af = static_cast<float>(a);
  const float bf = static_cast<float>(b);
  const float tolerance = s.coneTolerance;
  alignas(16) unsigned char candidate[kBoundarySegmentSlots];
  for (int i = 0; i < kBoundarySegmentSlots; ++i) {
    const float wStart = bf * s.coneStartX[i] - af * s.coneStartY[i];
    const float wEnd = bf * s.coneEndX[i] - af * s.coneEndY[i];
    candidate[i] = (wStart < wEnd ? wEnd : wStart) <= tolerance;
  }

  // Pass 2, in segment order; a block of 16 flags is looked at as two 64-bit words first.
  double best = 1e30;
  bool found = false;
  BoundaryHit kept;
  static_assert(kBoundaryBlockSize == 2 * sizeof(std::uint64_t));
  for (int first = 0; first < kBoundarySegmentSlots; first += kBoundaryBlockSize) {
    std::uint64_t flags[2];
    std::memcpy(flags, candidate + first, sizeof flags);
    if ((flags[0] | flags[1]) == 0) continue;
    const int end = std::min(first + kBoundaryBlockSize, kBoundarySegmentCount);
    for (int i = first; i < end; ++i) {
      if (candidate[i] != 0) TestSegment(i, a, b, best, kept, found);
    }
  }
  if (found) hit = kept;
  return found;
}

}  // namespace xyzwsv
