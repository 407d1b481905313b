#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colorimetry/colour_matching_functions.h"

namespace xyzwsv {

// What a spectrum's values are: a reflectance or transmittance factor β(λ) of an object, or
// the spectral power S(λ) of a light source (any unit; only its shape counts).
enum class SpectrumKind { kReflectance, kEmission };

// Why a spectrum cannot be used. errorIndex (0-based) names the sample where the fault was
// found, where there is one.
enum class SpectrumError {
  kNone,
  kTooFewSamples,          // fewer than kMinSpectrumSamples samples
  kWavelengthNotFinite,    // a wavelength is NaN or infinite
  kWavelengthOutOfRange,   // a wavelength outside kMinSpectrumNm .. kMaxSpectrumNm
  kDuplicateWavelength,    // sample errorIndex repeats the wavelength before it
  kWavelengthsDecreasing,  // sample errorIndex has a smaller wavelength than the one before
  kValueNotFinite,         // a value is NaN or infinite
  kNoLuminance,            // a light source with Σ S ȳ <= 0: it has no luminance to scale to
};

inline constexpr std::size_t kMinSpectrumSamples = 3;
inline constexpr double kMinSpectrumNm = 300;
inline constexpr double kMaxSpectrumNm = 1000;

// How the samples are carried onto the colour-matching functions' 1 nm grid.
enum class SpectrumInterpolation {
  kSprague,  // evenly spaced, at least six samples: Sprague's fifth-order interpolation
  kLinear,   // unevenly spaced, or fewer than six samples
};

// Where one 1 nm grid wavelength lies among the samples.
struct GridPlace {
  enum Kind : std::uint8_t { kBelow, kAbove, kSample, kBetween } kind = kBelow;
  std::uint32_t index = 0;  // kSample: that sample; kBetween: the sample below
  double t = 0;             // kBetween: (λ - λ[index]) / (λ[index + 1] - λ[index]), in (0, 1)
};

// The wavelengths of a spectrum checked and laid onto the 1 nm grid once, so that many
// spectra sampled alike (the columns of a file, the pixels of a hyperspectral scene) each
// cost only the interpolation of their values and the sums.
struct SpectrumSampling {
  SpectrumError error = SpectrumError::kTooFewSamples;
  std::size_t errorIndex = 0;
  std::size_t count = 0;  // samples
  double firstNm = 0;
  double lastNm = 0;
  SpectrumInterpolation method = SpectrumInterpolation::kLinear;
  std::array<GridPlace, kCmfPointCount> places{};  // grid point i <-> kCmfFirstNm + i nm
};

// The fault of wavelength nm[index] given that those before it are sound (kNone: none): not
// finite, outside 300-1000 nm, repeating or below the one before. A reader can stop at the
// first fault, which PrepareSpectrumSampling would report the same.
SpectrumError WavelengthFault(const double* nm, std::size_t index);

// Checks the wavelengths (nm, count of them) and fills sampling; false with sampling.error set
// when they cannot be used: fewer than three, not finite, outside 300-1000 nm, repeated or not
// increasing.
bool PrepareSpectrumSampling(const double* nm, std::size_t count, SpectrumSampling& sampling);

// The values (sampling.count of them, finite) on the 1 nm grid from kCmfFirstNm to
// kCmfLastNm, written to grid[0 .. kCmfPointCount - 1]. Beyond the measured range a factor
// keeps its end value and a light source is 0.
void ResampleSpectrum(const SpectrumSampling& sampling, const double* values, SpectrumKind kind,
                      double* grid);

}  // namespace xyzwsv
