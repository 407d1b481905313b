#include "colorimetry/spectrum_sampling.h"

#include <cmath>

namespace xyzwsv {
namespace {

// Steps that differ by less than this share of the first step count as even: wavelengths
// written as 0.1 nm decimals are not exactly evenly spaced as doubles.
constexpr double kEvenStepTolerance = 1e-6;
// Sprague's interpolation takes six samples around each interval.
constexpr std::size_t kSpragueMinSamples = 6;

bool EvenlySpaced(const double* nm, std::size_t count) {
  const double step = nm[1] - nm[0];
  for (std::size_t i = 2; i < count; ++i) {
    if (std::fabs((nm[i] - nm[i - 1]) - step) > kEvenStepTolerance * step) return false;
  }
  return true;
}

/*
 * Sprague's interpolation (CIE 167:2005, recommended by CIE 15 for evenly spaced data).
 *
 * Between samples r[j] and r[j+1] (step h) the value at λ = λ[j] + x·h, 0 < x < 1, is the
 * fifth-degree polynomial through the six samples p0..p5 = r[j-2]..r[j+3]:
 *
 *   r(x) = p2 + a1 x + a2 x² + a3 x³ + a4 x⁴ + a5 x⁵,  with, for e_k = p_k - p2,
 *   a1 = (  2e0 - 16e1         + 16e3 -  2e4       ) / 24
 *   a2 = ( -1e0 + 16e1         + 16e3 -  1e4       ) / 24
 *   a3 = ( -9e0 + 39e1         + 66e3 - 33e4 +  7e5) / 24
 *   a4 = ( 13e0 - 64e1         - 124e3 + 61e4 - 12e5) / 24
 *   a5 = ( -5e0 + 25e1         + 50e3 - 25e4 +  5e5) / 24
 *
 * (the published coefficients of p0..p5, rewritten on the differences from p2; as each row of
 * the published coefficients sums to zero bar the p2 term, this is the same polynomial). The
 * polynomial meets both samples, and its first and second derivatives join smoothly from one
 * interval to the next, so a smooth spectrum measured at 5 or 10 nm comes back at 1 nm far
 * closer than by straight lines. Written on differences, a constant spectrum gives every
 * a_k = 0 exactly, so β = 1 stays exactly 1 on the whole grid.
 *
 * At the ends two samples are missing on each side; the CIE's rule adds them from the first
 * (or last) six:
 *   r[-1] = r0 + (-540 e1 + 488 e2 - 367 e3 + 144 e4 -  24 e5) / 209
 *   r[-2] = r0 + (-1960 e1 + 3033 e2 - 2648 e3 + 1080 e4 - 180 e5) / 209,  e_k = r[k] - r0,
 * and likewise, mirrored, beyond the last sample.
 */
double SpragueEndPoint(const double* r, std::ptrdiff_t direction, bool second) {
  static constexpr double kFirst[5] = {-540, 488, -367, 144, -24};
  static constexpr double kSecond[5] = {-1960, 3033, -2648, 1080, -180};
  const double* c = second ? kSecond : kFirst;
  double sum = 0;
  for (int k = 0; k < 5; ++k) sum += c[k] * (r[(k + 1) * direction] - r[0]);
  return r[0] + sum / 209;
}

// The four samples Sprague's rule adds: r[-2], r[-1], r[n], r[n+1].
struct SpragueEnds {
  double before2, before1, after1, after2;
};

SpragueEnds SpragueEndPoints(const double* values, std::size_t count) {
  const double* last = values + (count - 1);
  return {SpragueEndPoint(values, 1, true), SpragueEndPoint(values, 1, false),
          SpragueEndPoint(last, -1, false), SpragueEndPoint(last, -1, true)};
}

// The polynomial of the interval from sample j to j + 1: r(x) = a[0] + a[1] x + ... + a[5] x⁵.
struct SpraguePolynomial {
  double a[6];
  double At(double x) const {
    return a[0] + x * (a[1] + x * (a[2] + x * (a[3] + x * (a[4] + x * a[5]))));
  }
};

SpraguePolynomial SpragueInterval(const double* values, std::size_t count, const SpragueEnds& ends,
                                  std::size_t j) {
  double p[6];
  for (int k = 0; k < 6; ++k) {
    const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(j) + k - 2;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(count);
    p[k] = i == -2      ? ends.before2
           : i == -1    ? ends.before1
           : i == n     ? ends.after1
           : i == n + 1 ? ends.after2
                        : values[i];
  }
  const double e0 = p[0] - p[2];
  const double e1 = p[1] - p[2];
  const double e3 = p[3] - p[2];
  const double e4 = p[4] - p[2];
  const double e5 = p[5] - p[2];
  return {{p[2], (2 * e0 - 16 * e1 + 16 * e3 - 2 * e4) / 24, (-e0 + 16 * e1 + 16 * e3 - e4) / 24,
           (-9 * e0 + 39 * e1 + 66 * e3 - 33 * e4 + 7 * e5) / 24,
           (13 * e0 - 64 * e1 - 124 * e3 + 61 * e4 - 12 * e5) / 24,
           (-5 * e0 + 25 * e1 + 50 * e3 - 25 * e4 + 5 * e5) / 24}};
}

}  // namespace

SpectrumError WavelengthFault(const double* nm, std::size_t index) {
  const double here = nm[index];
  if (!std::isfinite(here)) return SpectrumError::kWavelengthNotFinite;
  if (here < kMinSpectrumNm || here > kMaxSpectrumNm) return SpectrumError::kWavelengthOutOfRange;
  if (index > 0 && here == nm[index - 1]) return SpectrumError::kDuplicateWavelength;
  if (index > 0 && here < nm[index - 1]) return SpectrumError::kWavelengthsDecreasing;
  return SpectrumError::kNone;
}

bool PrepareSpectrumSampling(const double* nm, std::size_t count, SpectrumSampling& sampling) {
  sampling = SpectrumSampling{};
  sampling.count = count;
  auto fail = [&](SpectrumError error, std::size_t index) {
    sampling.error = error;
    sampling.errorIndex = index;
    return false;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const SpectrumError fault = WavelengthFault(nm, i);
    if (fault != SpectrumError::kNone) return fail(fault, i);
  }
  if (count < kMinSpectrumSamples) return fail(SpectrumError::kTooFewSamples, 0);

  sampling.error = SpectrumError::kNone;
  sampling.firstNm = nm[0];
  sampling.lastNm = nm[count - 1];
  sampling.method = count >= kSpragueMinSamples && EvenlySpaced(nm, count)
                        ? SpectrumInterpolation::kSprague
                        : SpectrumInterpolation::kLinear;
  // One walk through the samples as the grid rises.
  std::size_t j = 0;
  for (int i = 0; i < kCmfPointCount; ++i) {
    const double lambda = kCmfFirstNm + i;
    GridPlace& place = sampling.places[i];
    if (lambda < nm[0]) {
      place.kind = GridPlace::kBelow;
      continue;
    }
    if (lambda > nm[count - 1]) {
      place.kind = GridPlace::kAbove;
      continue;
    }
    while (j + 1 < count && nm[j + 1] <= lambda) ++j;
    place.index = static_cast<std::uint32_t>(j);
    if (nm[j] == lambda) {
      place.kind = GridPlace::kSample;
    } else {
      place.kind = GridPlace::kBetween;
      place.t = (lambda - nm[j]) / (nm[j + 1] - nm[j]);
    }
  }
  return true;
}

void ResampleSpectrum(const SpectrumSampling& sampling, const double* values, SpectrumKind kind,
                      double* grid) {
  const bool emission = kind == SpectrumKind::kEmission;
  const std::size_t count = sampling.count;
  const bool sprague = sampling.method == SpectrumInterpolation::kSprague;
  const SpragueEnds ends = sprague ? SpragueEndPoints(values, count) : SpragueEnds{};
  // The grid rises through the intervals in order: each polynomial is made once and serves
  // every grid point of its interval.
  SpraguePolynomial polynomial{};
  std::size_t polynomialInterval = count;  // none yet
  for (int i = 0; i < kCmfPointCount; ++i) {
    const GridPlace& place = sampling.places[i];
    switch (place.kind) {
      case GridPlace::kBelow:
        grid[i] = emission ? 0 : values[0];
        break;
      case GridPlace::kAbove:
        grid[i] = emission ? 0 : values[count - 1];
        break;
      case GridPlace::kSample:
        grid[i] = values[place.index];
        break;
      case GridPlace::kBetween: {
        const std::size_t j = place.index;
        if (!sprague) {
          grid[i] = values[j] + place.t * (values[j + 1] - values[j]);
          break;
        }
        if (j != polynomialInterval) {
          polynomial = SpragueInterval(values, count, ends, j);
          polynomialInterval = j;
        }
        grid[i] = polynomial.At(place.t);
        break;
      }
    }
  }
}

}  // namespace xyzwsv
