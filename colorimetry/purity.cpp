#include "purity.h"

namespace xyzwsv {

/*
 * Excitation and colorimetric purity.
 *
 * A colour F that is not achromatic lies on the ray from the white point E towards the
 * boundary point R of its hue (on the spectral locus, or on the purple line for purples).
 * Its excitation purity is how far along that ray it sits:
 *
 *     pe = |F - E| / |R - E|.
 *
 * Both lengths come from the characterisation itself: |F - E| is h = sqrt(ex^2 + ey^2)
 * with ex = x - E, ey = y - E, and |R - E| is the distance of the boundary hit, the ray
 * parameter r along the normalised direction (ex, ey) / h. Taking r rather than the
 * length of (edgeX - E, edgeY - E) keeps pe the very factor h / r that weighs the boundary
 * colour in yS, so the purities and W, S, V rest on one geometry and are deterministic to
 * the bit. Inside the locus 0 < pe <= 1; outside it (not a real colour) pe > 1.
 *
 * By the centre-of-gravity rule F is a mixture of E and the boundary colour R in which R
 * contributes the luminance share
 *
 *     pc = pe * y(R) / y(F),
 *
 * the colorimetric purity, evaluated as pe * (y(R) / y(F)) so that its second factor is the
 * one yS uses (yS = pe * ((y(R) / y(F)) * Y)). For a purple, R lies on the purple line and
 * y(R) is the y of that point. Achromatic colours and failures have no hue and both purities
 * are 0; the caller leaves them at 0 in those cases.
 */
double ExcitationPurity(double colourDistance, double boundaryDistance) {
  return colourDistance / boundaryDistance;
}

double ColorimetricPurity(double excitationPurity, double boundaryY, double colourY) {
  return excitationPurity * (boundaryY / colourY);
}

}  // namespace xyzwsv
