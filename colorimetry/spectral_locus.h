#pragma once

#include <cstddef>

namespace xyzwsv {

// The CIE 1931 2-degree spectral locus, 380 nm to 780 nm in 1 nm steps.
inline constexpr int kLocusFirstNm = 380;
inline constexpr int kLocusLastNm = 780;
inline constexpr int kLocusPointCount = kLocusLastNm - kLocusFirstNm + 1;  // 401

// The embedded table: 802 doubles, x then y of each row in wavelength order
// (x(380), y(380), x(381), ... y(780)); each the nearest double of its 8-decimal value.
extern const double SpectralLocus[2 * kLocusPointCount];

// Lookup arrays, index i <-> 380 + i nm. Filled once by LoadSpectralLocus at start-up and
// read-only afterwards; every lookup reads these, never the embedded table.
extern double LocusX[kLocusPointCount];
extern double LocusY[kLocusPointCount];

// The CIE 1964 10-degree spectral locus, the same wavelengths, embedded and loaded alike
// (data/cie1964_10deg_xy_1nm.csv). From 560 nm on its x + y = 1 exactly; x grows up to 701 nm
// and falls again in every step from 701 to 780 nm, so its red end runs back over itself
// (colour_reference.h says what that means for the dominant wavelength).
extern const double SpectralLocus10[2 * kLocusPointCount];
extern double Locus10X[kLocusPointCount];
extern double Locus10Y[kLocusPointCount];

// Copies the embedded tables into LocusX, LocusY, Locus10X and Locus10Y, then derives the
// boundary search's per-segment table of the 2-degree locus seen from E (the 10-degree one is
// derived when first asked for, boundary_segments.h).
void LoadSpectralLocus();

// Chromaticity of a wavelength in nm by linear interpolation between table rows.
// A negative lambda is a complementary wavelength: the boundary point that lies opposite
// the locus point of |lambda|, seen from E (on the purple line or on the locus).
// Yields false for wavelengths outside the table; x and y are then written only as far as
// the complementary branch got (its locus point), or not at all.
bool WavelengthChromaticity(double lambda, double& x, double& y);

struct BoundarySegments;
// The same on the locus of `table` (boundary_segments.h), a complementary wavelength seen from
// its white point.
bool WavelengthChromaticity(const BoundarySegments& table, double lambda, double& x, double& y);

}  // namespace xyzwsv
