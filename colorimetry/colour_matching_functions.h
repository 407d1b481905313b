#pragma once

namespace xyzwsv {

// The CIE 1931 standard colorimetric observer (2 degrees): the colour-matching functions
// x̄, ȳ, z̄ from 360 nm to 830 nm in 1 nm steps, as the CIE publishes them. The spectral
// locus (spectral_locus.h) is their chromaticity x̄/(x̄+ȳ+z̄), ȳ/(x̄+ȳ+z̄) rounded to 8
// decimals, so tristimulus values computed with this table and the locus come from one and
// the same observer.
inline constexpr int kCmfFirstNm = 360;
inline constexpr int kCmfLastNm = 830;
inline constexpr int kCmfPointCount = kCmfLastNm - kCmfFirstNm + 1;  // 471

// The embedded table: 1413 doubles, x̄, ȳ, z̄ of each row in wavelength order
// (x̄(360), ȳ(360), z̄(360), x̄(361), ...); each the nearest double of its published value.
extern const double ColourMatchingFunctions[3 * kCmfPointCount];

// The CIE 1964 standard colorimetric observer (10 degrees), the same grid and layout, as the
// CIE publishes it (data/cie1964_10deg_cmf_1nm.csv); z̄ is 0 from 560 nm on.
extern const double ColourMatchingFunctions10[3 * kCmfPointCount];

}  // namespace xyzwsv
