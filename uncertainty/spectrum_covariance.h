#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "colorimetry/spectrum_sampling.h"
#include "uncertainty/monte_carlo.h"

namespace xyzwsv {

/*
 * The covariance of X, Y, Z from the uncertainty of a measured spectrum. X, Y, Z are linear in
 * the values of a reflectance spectrum (sums of weighted, interpolated values), so the
 * covariance of a component with covariance Sigma of the values is exactly A Sigma A^T, A the
 * 3 x n matrix of the sums; for a light source (normalised to Y = 100) A is the derivative at
 * the spectrum. A shift of the whole wavelength scale by Delta lambda enters through the
 * derivative of X, Y, Z along it.
 */
enum class SpectrumErrorCorrelation : std::uint8_t {
  kUncorrelated,  // each sample's error independent (noise)
  kFull,          // one error common to every sample (a scale or an offset)
  kFourier,       // partially: harmonics over the range, amplitudes falling as 1/n
  kExponential,   // partially: exp(-|lambda_i - lambda_j| / length)
};

struct SpectrumErrorComponent {
  std::string name;
  // A shift of the wavelength scale with standard uncertainty `u` in nm; the rest is unused.
  bool wavelengthShift = false;
  // The standard uncertainty of each value: `u` for every sample, or `column` (one per
  // sample) when not empty; multiplicative: relative to the value (u times |value|).
  double u = 0;
  std::vector<double> column;
  bool multiplicative = false;
  SpectrumErrorCorrelation correlation = SpectrumErrorCorrelation::kUncorrelated;
  int harmonics = 5;     // kFourier
  double lengthNm = 10;  // kExponential
};

struct TristimulusCovariance {
  Covariance3 c = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

// Why the covariance could not be made.
enum class SpectrumCovarianceError : std::uint8_t {
  kNone,
  kSpectrum,        // the spectrum itself cannot be used (SpectrumToXyz's error)
  kColumnLength,    // a column holds another number of values than the spectrum
  kBadComponent,    // a negative or non-finite u, harmonics < 1, length <= 0
  kShiftOutOfRange  // a shifted wavelength leaves 300-1000 nm
};

struct SpectrumCovariance {
  SpectrumCovarianceError error = SpectrumCovarianceError::kNone;
  double xyz[3] = {0, 0, 0};
  TristimulusCovariance total;
  std::vector<TristimulusCovariance> components;  // one per component, in order
};

// X, Y, Z of the spectrum (nm, values, count; CIE 1931, illuminant E as SpectrumToXyz) and the
// covariance each component gives them, and their sum.
SpectrumCovariance SpectrumTristimulusCovariance(
    const double* nm, const double* values, std::size_t count, SpectrumKind kind,
    const std::vector<SpectrumErrorComponent>& components);

}  // namespace xyzwsv
