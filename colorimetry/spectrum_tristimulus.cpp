#include "colorimetry/spectrum_tristimulus.h"

#include <cmath>
#include <limits>

#include "colorimetry/colour_matching_functions.h"
#include "colorimetry/tristimulus_weights.h"

namespace xyzwsv {
namespace {

void Fail(SpectrumXyz& result, SpectrumError error, std::size_t index) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  result.error = error;
  result.errorIndex = index;
  result.X = nan;
  result.Y = nan;
  result.Z = nan;
}

}  // namespace

/*
 * Tristimulus values from a spectrum.
 *
 * The spectrum is first carried onto the 1 nm grid of the CIE 1931 colour-matching functions
 * x̄, ȳ, z̄ (360-830 nm, spectrum_sampling.cpp); every sum below runs over that grid, in the
 * same order.
 *
 * Reflectance or transmittance factor β(λ): the colour of the object under the equal-energy
 * illuminant E, referred to the perfect reflecting diffuser, each channel by its own sum:
 *
 *     X = 100 · Σβx̄ / Σx̄,   Y = 100 · Σβȳ / Σȳ,   Z = 100 · Σβz̄ / Σz̄.
 *
 * The CIE's rule uses one constant k = 100 / Σȳ for all three. Its sums of the published
 * table stand 1.00008 : 1 : 1.00033, so with one constant the perfect white (β = 1) would
 * come out as X = 100.008, Z = 100.033: 5·10⁻⁵ away from E in x, y, with a hue of its own,
 * while this program measures every hue from E with the white at Y = 100. Per channel, β = 1
 * gives Σx̄/Σx̄ = 1 exactly, so X = Y = Z = 100 exactly, an achromatic colour, and any β is
 * referred to the very white the characterisation assumes. Y is the CIE's value.
 *
 * Light source S(λ): the CIE's rule with one constant, scaled to Y = 100, since a light has
 * no white to refer to and only its chromaticity and shape count:
 *
 *     X = 100 · ΣSx̄ / ΣSȳ,   Y = 100,   Z = 100 · ΣSz̄ / ΣSȳ.
 *
 * Another observer or an illuminant other than E changes only the weights and divisors of
 * these sums (tristimulus_weights.h); the default is the 1931 observer under E, as above.
 */
void SpectrumToXyz(const SpectrumSampling& sampling, const double* values, SpectrumKind kind,
                   SpectrumXyz& result) {
  SpectrumToXyz(sampling, values, kind, WeightsFor(Observer::kTwoDegree, Illuminant::kE), result);
}

void SpectrumToXyz(const SpectrumSampling& sampling, const double* values, SpectrumKind kind,
                   const TristimulusWeights& weights, SpectrumXyz& result) {
  result = SpectrumXyz{};
  if (sampling.error != SpectrumError::kNone) {
    Fail(result, sampling.error, sampling.errorIndex);
    return;
  }
  const bool emission = kind == SpectrumKind::kEmission;
  std::size_t aboveOneAndAHalf = 0;
  for (std::size_t i = 0; i < sampling.count; ++i) {
    if (!std::isfinite(values[i])) {
      Fail(result, SpectrumError::kValueNotFinite, i);
      return;
    }
    if (values[i] < 0) ++result.negativeValues;
    if (values[i] > kPercentLikeFactor) ++aboveOneAndAHalf;
  }

  double grid[kCmfPointCount];
  ResampleSpectrum(sampling, values, kind, grid);
  double weightedX = 0, weightedY = 0, weightedZ = 0;
  for (int i = 0; i < kCmfPointCount; ++i) {
    const double* cmf = &weights.weight[3 * i];
    weightedX += grid[i] * cmf[0];
    weightedY += grid[i] * cmf[1];
    weightedZ += grid[i] * cmf[2];
  }
  const double sumX = weights.divisor[0], sumY = weights.divisor[1], sumZ = weights.divisor[2];

  if (emission) {
    if (!(weightedY > 0)) {
      Fail(result, SpectrumError::kNoLuminance, 0);
      return;
    }
    result.X = 100 * (weightedX / weightedY);
    result.Y = 100 * (weightedY / weightedY);
    result.Z = 100 * (weightedZ / weightedY);
  } else {
    result.X = 100 * (weightedX / sumX);
    result.Y = 100 * (weightedY / sumY);
    result.Z = 100 * (weightedZ / sumZ);
  }

  if (sampling.firstNm > kFullRangeFirstNm || sampling.lastNm < kFullRangeLastNm) {
    result.notes |= kSpectrumNoteTruncated;
  }
  if (result.negativeValues > 0) result.notes |= kSpectrumNoteNegativeValues;
  if (!emission && 2 * aboveOneAndAHalf > sampling.count) {
    result.notes |= kSpectrumNoteLooksLikePercent;
  }
}

void SpectrumToXyz(const double* nm, const double* values, std::size_t count, SpectrumKind kind,
                   SpectrumXyz& result) {
  SpectrumSampling sampling;
  PrepareSpectrumSampling(nm, count, sampling);
  SpectrumToXyz(sampling, values, kind, result);
}

}  // namespace xyzwsv
