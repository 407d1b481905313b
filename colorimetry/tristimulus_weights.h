#pragma once

#include <string_view>

#include "colorimetry/colour_matching_functions.h"
#include "colorimetry/observer.h"

namespace xyzwsv {

// The illuminant under which reflectance or transmittance factors are seen. E is the
// equal-energy spectrum, the program's default.
enum class Illuminant : unsigned char { kE, kA, kC, kD50, kD65 };

struct IlluminantName {
  std::string_view name;
  Illuminant illuminant;
};
inline constexpr IlluminantName kIlluminantNames[] = {
    {"E", Illuminant::kE},     {"A", Illuminant::kA},     {"C", Illuminant::kC},
    {"D50", Illuminant::kD50}, {"D65", Illuminant::kD65},
};

/*
 * What the sums of a spectrum weigh it with, on the 1 nm grid of the colour-matching
 * functions (kCmfFirstNm .. kCmfLastNm): factor β gives
 *
 *     X = 100 · Σ β w_x / divisor[0],   Y = 100 · Σ β w_y / divisor[1],   Z likewise,
 *
 * and a light source S gives X = 100 · Σ S w_x / Σ S w_y (with w = the observer's x̄, ȳ, z̄).
 *
 * - E: w = x̄, ȳ, z̄ and each channel divided by its own sum (spectrum_tristimulus.cpp says
 *   why): β = 1 gives X = Y = Z = 100 exactly, the white point (1/3, 1/3).
 * - A, D50, D65: the CIE's rule X = k Σ β S x̄ Δλ with k = 100 / Σ S ȳ Δλ (Δλ cancels):
 *   w = S x̄, S ȳ, S z̄ over 360-830 nm, one divisor Σ S ȳ, so the perfect reflector has
 *   Y = 100 and the illuminant's white point.
 * - C: the same at the CIE's 5 nm (C exists only at 5 nm): w is S x̄ at 360, 365, ..., 780 nm
 *   and 0 between, so the sums are the CIE's 5 nm sums of the spectrum's values there.
 */
struct TristimulusWeights {
  Observer observer;
  Illuminant illuminant;
  double weight[3 * kCmfPointCount];  // w_x, w_y, w_z of each grid wavelength in turn
  double divisor[3];
};

// The weights of an observer and an illuminant, made once (thread-safe) and kept.
const TristimulusWeights& WeightsFor(Observer observer, Illuminant illuminant);

// The chromaticity of the perfect reflector (β = 1) under these weights, computed with the
// very operations a spectrum's sums and Characterise take, so that β = 1 is exactly
// achromatic against it: (1/3, 1/3) for E, the illuminant's white point otherwise (equal to
// the row of white_points.h to its 8 decimals).
void PerfectReflectorChromaticity(const TristimulusWeights& weights, double& x, double& y);

}  // namespace xyzwsv
