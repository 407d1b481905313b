#include "spectral_locus.h"

#include "boundary_hit.h"
#include "boundary_segments.h"

namespace xyzwsv {

double LocusX[kLocusPointCount];
double LocusY[kLocusPointCount];
double Locus10X[kLocusPointCount];
double Locus10Y[kLocusPointCount];

void LoadSpectralLocus() {
  for (int i = 0; i < kLocusPointCount; ++i) {
    LocusX[i] = SpectralLocus[2 * i];
    LocusY[i] = SpectralLocus[2 * i + 1];
    Locus10X[i] = SpectralLocus10[2 * i];
    Locus10Y[i] = SpectralLocus10[2 * i + 1];
  }
  PrecomputeBoundarySegments();
}

/*
 * Wavelength -> chromaticity.
 *
 * Positive lambda: k = trunc(lambda - 380), clamped to 399 so that 780 nm is the end of the
 * last segment; f = (lambda - k) - 380; the point is (X[k+1] - X[k]) * f + X[k] (same for y).
 * At a whole wavelength f = 0 and the row itself comes back exactly.
 *
 * Negative lambda (complementary wavelength): take the locus point P of |lambda| and
 * search the boundary along the ray from E directed away from P, i.e. along E - P. The hit
 * is on the purple line for |lambda| between about 493.9 and 569.7 nm, else on the locus.
 */
bool WavelengthChromaticity(double lambda, double& x, double& y) {
  return WavelengthChromaticity(BoundarySegmentTable, lambda, x, y);
}

bool WavelengthChromaticity(const BoundarySegments& table, double lambda, double& x, double& y) {
  const double* const locusX = table.locusX;
  const double* const locusY = table.locusY;
  if (lambda < 0) {
    if (!WavelengthChromaticity(table, -lambda, x, y)) return false;
    BoundaryHit hit{};
    if (!FindBoundaryHit(table, table.whiteX - x, table.whiteY - y, hit)) return false;
    x = hit.x;
    y = hit.y;
    return true;
  }
  // Written as a negated range test so that NaN is rejected too; -0.0 is not negative
  // and falls out here as below 380 nm.
  if (!(lambda >= kLocusFirstNm && lambda <= kLocusLastNm)) return false;
  int k = static_cast<int>(lambda - kLocusFirstNm);
  if (k > kLocusPointCount - 2) k = kLocusPointCount - 2;
  const double f = (lambda - k) - kLocusFirstNm;
  x = (locusX[k + 1] - locusX[k]) * f + locusX[k];
  y = (locusY[k + 1] - locusY[k]) * f + locusY[k];
  return true;
}

}  // namespace xyzwsv
