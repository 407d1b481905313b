#include "boundary_hit_plain.h"

#include <cmath>

#include "boundary_segments.h"
#include "spectral_locus.h"

namespace xyzwsv {

/*
 * Ray against polygon, one segment at a time.
 *
 * With u = (a, b) / |(a, b)|, segment i from P_i to P_n (n = i + 1, or 0 for the purple
 * line), d = P_n - P_i and e = P_i - E, the ray E + r u meets the segment at P_i + t d when
 *
 *     den = u x d = a dy - b dx,     r = (d x e) / den,     t = (e x u) / den.
 *
 * A segment qualifies when |den| > 1e-15 (not parallel, not of zero length), r > 0 (in
 * front of E) and -1e-12 <= t <= 1 + 1e-12; the tolerance lets a ray through a vertex meet
 * both segments that share it. All 401 segments are scanned in index order and only a
 * strictly smaller r replaces the kept hit, so on an exact tie the lower index wins. The
 * red end (699..780 nm) is a bundle of tiny, partly zero-length segments on x + y = 1; the
 * last bits of r decide which of them (or the purple line's end) is reported.
 */
bool FindBoundaryHitPlain(const BoundarySegments& table, double a, double b, BoundaryHit& hit) {
  const double* const locusX = table.locusX;
  const double* const locusY = table.locusY;
  const double len = std::sqrt(a * a + b * b);
  if (len < 1e-12) return false;
  a = a / len;
  b = b / len;

  double best = 1e30;
  bool found = false;
  BoundaryHit kept;
  for (int i = 0; i <= kPurpleLineSegment; ++i) {
    const int n = i < kPurpleLineSegment ? i + 1 : 0;
    const double dx = locusX[n] - locusX[i];
    const double dy = locusY[n] - locusY[i];
    const double den = a * dy - b * dx;
    if (!(std::fabs(den) > 1e-15)) continue;
    const double ex = locusX[i] - table.whiteX;
    const double ey = locusY[i] - table.whiteY;
    const double r = (dy * ex - dx * ey) / den;
    if (!(r > 0)) continue;
    const double t = (ex * b - ey * a) / den;
    if (t < -1e-12 || t > 1.000000000001) continue;
    if (!(r < best)) continue;

    kept.distance = r;
    kept.segment = i;
    kept.x = dx * t + locusX[i];
    kept.y = dy * t + locusY[i];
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

bool FindBoundaryHitsBothWaysPlain(const BoundarySegments& table, double a, double b,
                                   double /*length*/, BoundaryHit& forward, BoundaryHit& backward) {
  BoundaryHit ahead;
  BoundaryHit behind;
  if (!FindBoundaryHitPlain(table, a, b, ahead) || !FindBoundaryHitPlain(table, -a, -b, behind)) {
    return false;
  }
  forward = ahead;
  backward = behind;
  return true;
}

bool FindBoundaryHitPlain(double a, double b, BoundaryHit& hit) {
  return FindBoundaryHitPlain(BoundarySegmentTable, a, b, hit);
}

bool FindBoundaryHitsBothWaysPlain(double a, double b, double length, BoundaryHit& forward,
                                   BoundaryHit& backward) {
  return FindBoundaryHitsBothWaysPlain(BoundarySegmentTable, a, b, length, forward, backward);
}

}  // namespace xyzwsv
