#include "uncertainty/sensitivity_jacobian.h"

#include <limits>

#include "colorimetry/boundary_segments.h"
#include "colorimetry/colour_reference.h"

namespace xyzwsv {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 180 / kPi;

/*
 * The derivatives of a characterisation (characterisation.cpp) with respect to X, Y, Z.
 *
 * Chromaticity. With s = X + Y + Z, x = X / s and y = Y / s:
 *
 *     dx/dX = (1 - x) / s,   dx/dY = dx/dZ = -x / s,   and alike for y.
 *
 * A common factor of X, Y, Z (dX, dY, dZ proportional to X, Y, Z) gives dx = dy = 0, and so
 * no change of anything that depends on the chromaticity alone.
 *
 * Hue. e = (ex, ey) = (x, y) - E, h^2 = ex^2 + ey^2; the direction's angle atan2(ey, ex)
 * changes by (ex dey - ey dex) / h^2 radians.
 *
 * The boundary point. The ray E + rho e meets segment i, from P_i = E + g by d
 * (BoundarySegment: g = (ex, ey) of the segment, d = (dx, dy), crossDE = g x d), at
 * P_i + t d. Crossing that equation with d and with e (a x b = ax by - ay bx):
 *
 *     D = e x d,   rho = (g x d) / D,   t = (g x e) / D.
 *
 * rho is |R - E| / |F - E|, so pe = 1 / rho = D / crossDE: linear in e, dpe = dD / crossDE
 * with dD = dex dy - dey dx. And dt = ((g x de) - t dD) / D, the boundary point moves by
 * d dt, its y by dy dt, and the dominant wavelength 380 + i + t by dt. The opposite hue's
 * point on the ray E - rho' e has the same t (both cross products change sign), so the same
 * formula gives its dt with e itself. A purple's wavelength is minus the opposite point's,
 * so it changes by -dt of the opposite hit.
 *
 * This holds while the ray meets the same segments, that is in a neighbourhood of every
 * direction that meets no vertex: where the model is smooth. At a vertex (a set of measure
 * zero) the segments the characterisation chose (the nearer, on a tie the lower index) give
 * the one-sided derivatives of that side.
 *
 * Purity and luminance. With yR the y of the boundary point and Y the luminance:
 *
 *     pc = pe (yR / y):     dpc = (yR / y) dpe + pe (dyR - (yR / y) dy) / y,
 *     yS = pc Y:            dyS = Y dpc + pc dY,
 *     W = (Y - yS) / 100:   dW = (dY - dyS) / 100.
 *
 * The full colour. yV = 100 / (c + 1) with c = (r1 y2) / (r2 y1) (full_colour_luminance.cpp;
 * r1, r2 the distances of the two points, y1, y2 their y). r = |rho| h, and h is common, so
 * d ln c = -dD1 / D1 + dD2 / D2 + dy2 / y2 - dy1 / y1, and since c / (c + 1) = 1 - yV / 100,
 *
 *     dyV = -yV (1 - yV / 100) d ln c,   V = yS / yV:  dV = (dyS - V dyV) / yV,
 *     S = 1 - (W + V):                   dS = -(dW + dV).
 *
 * Every expression is written with +, -, x, / in a fixed order, as the characterisation's,
 * so every target gives the same bits.
 */

// The motion of a boundary point along its segment for a change de of the direction e.
struct SegmentMotion {
  double dD;  // change of e x d
  double dt;  // change of the position t along the segment
  double dy;  // change of the point's y
};

struct HitGeometry {
  const BoundarySegment* segment;
  double D;  // e x d
  double t;  // (g x e) / D
};

HitGeometry GeometryOf(const BoundarySegment& g, double ex, double ey) {
  const double D = ex * g.dy - ey * g.dx;
  return {&g, D, (g.ex * ey - g.ey * ex) / D};
}

SegmentMotion MotionOf(const HitGeometry& hit, double dex, double dey) {
  const BoundarySegment& g = *hit.segment;
  const double dD = dex * g.dy - dey * g.dx;
  const double dt = ((g.ex * dey - g.ey * dex) - hit.t * dD) / hit.D;
  return {dD, dt, g.dy * dt};
}

// d output / d X, Y, Z at the characterised X, Y, Z.
void TristimulusJacobian(const double xyz[3], const Characterisation& rec,
                         const ColourReference& ref, double j[kSensitiveOutputCount][3]) {
  if (rec.ok == 0) {
    for (int k = 0; k < kSensitiveOutputCount; ++k) j[k][0] = j[k][1] = j[k][2] = kNaN;
    return;
  }
  const double s = (xyz[0] + xyz[1]) + xyz[2];
  const bool hue = HasHue(rec);
  const BoundarySegments& table = *ref.boundary;
  const double ex = rec.x - table.whiteX;
  const double ey = rec.y - table.whiteY;
  const double h2 = ex * ex + ey * ey;
  HitGeometry edge{};
  HitGeometry opposite{};
  if (hue) {
    edge = GeometryOf(table.segment[rec.edgeSegment], ex, ey);
    opposite = GeometryOf(table.segment[rec.oppositeSegment], ex, ey);
  }
  const double edgeShare = rec.edgeY / rec.y;  // yR / y
  const double keptFullColour = 1 - rec.yV / 100;
  for (int i = 0; i < 3; ++i) {
    const double dX = i == 0 ? 1 : 0;
    const double dY = i == 1 ? 1 : 0;
    const double dx = (dX - rec.x) / s;
    const double dy = (dY - rec.y) / s;
    j[kSensX][i] = dx;
    j[kSensY][i] = dy;
    if (!hue) {
      // Achromatic: W = Y / 100, S = 1 - W, V = 0; no hue, and the purities have a cone point
      // at the white point.
      j[kSensLambda][i] = j[kSensPe][i] = j[kSensPc][i] = j[kSensHue][i] = kNaN;
      j[kSensW][i] = dY / 100;
      j[kSensS][i] = -(dY / 100);
      j[kSensV][i] = 0;
      continue;
    }
    const SegmentMotion one = MotionOf(edge, dx, dy);
    const SegmentMotion two = MotionOf(opposite, dx, dy);
    const double dpe = one.dD / edge.segment->crossDE;
    const double dpc = edgeShare * dpe + rec.pe * (one.dy - edgeShare * dy) / rec.y;
    const double dyS = rec.Y * dpc + rec.pc * dY;
    const double dW = (dY - dyS) / 100;
    const double dLogC =
        ((-(one.dD / edge.D) + two.dD / opposite.D) + two.dy / rec.oppositeY) - one.dy / rec.edgeY;
    const double dyV = -(rec.yV * keptFullColour) * dLogC;
    const double dV = (dyS - rec.V * dyV) / rec.yV;
    j[kSensLambda][i] = rec.purple != 0 ? -two.dt : one.dt;
    j[kSensPe][i] = dpe;
    j[kSensPc][i] = dpc;
    j[kSensW][i] = dW;
    j[kSensV][i] = dV;
    j[kSensS][i] = -(dW + dV);
    j[kSensHue][i] = ((ex * dy - ey * dx) / h2) * kDegreesPerRadian;
  }
}

}  // namespace

/*
 * For x, y, Y given: X = x Y / y, Z = (1 - x - y) Y / y (InputTristimulus), so
 *
 *     dX/dx = Y / y,   dX/dy = -X / y,         dX/dY = x / y,
 *     dZ/dx = -Y / y,  dZ/dy = -(Y + Z) / y,   dZ/dY = (1 - x - y) / y,
 *
 * and the chain rule adds the three terms in the order X, Y, Z.
 */
void SensitivityJacobian(UncertaintyInput input, const double values[kMaxInputs],
                         const Characterisation& estimate, const ColourReference& ref,
                         double jacobian[kSensitiveOutputCount][kMaxInputs]) {
  double xyz[3];
  InputTristimulus(input, values, xyz);
  if (input == UncertaintyInput::kTristimulus) {
    TristimulusJacobian(xyz, estimate, ref, jacobian);
    return;
  }
  double j[kSensitiveOutputCount][3];
  TristimulusJacobian(xyz, estimate, ref, j);
  const double x = values[0];
  const double y = values[1];
  const double Y = values[2];
  const double chain[3][kMaxInputs] = {
      {Y / y, -xyz[0] / y, x / y},
      {0, 0, 1},
      {-(Y / y), -(Y + xyz[2]) / y, ((1 - x) - y) / y},
  };
  for (int k = 0; k < kSensitiveOutputCount; ++k) {
    for (int m = 0; m < kMaxInputs; ++m) {
      double sum = 0;
      for (int i = 0; i < 3; ++i) {
        if (chain[i][m] != 0) sum = sum + j[k][i] * chain[i][m];
      }
      jacobian[k][m] = sum;
    }
  }
}

}  // namespace xyzwsv
