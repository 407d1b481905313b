#include "uncertainty/spectrum_covariance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "colorimetry/spectrum_tristimulus.h"
#include "uncertainty/exact_functions.h"

namespace xyzwsv {

namespace {

using Column = std::array<double, 3>;

// The step of the differences in the values: for a reflectance, whose sums are linear, the
// largest value itself (a difference of a linear map does not depend on the step, and a large
// one keeps rounding small); for a light source, whose normalisation is not linear, 2^-20 of
// it. 2^-7 nm for the wavelength scale.
constexpr double kReflectanceStepFraction = 1;
constexpr double kEmissionStepFraction = 0x1p-20;
constexpr double kShiftStepNm = 0x1p-7;

bool Tristimulus(const double* nm, const double* values, std::size_t count, SpectrumKind kind,
                 Column& out) {
  SpectrumXyz xyz;
  SpectrumToXyz(nm, values, count, kind, xyz);
  out = {xyz.X, xyz.Y, xyz.Z};
  return xyz.error == SpectrumError::kNone;
}

void AddOuter(const Column& a, const Column& b, double weight, Covariance3& c) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) c[i][j] = c[i][j] + weight * a[i] * b[j];
  }
}

// sum_i w_i a_i
Column Combine(const std::vector<Column>& a, const std::vector<double>& w) {
  Column sum = {0, 0, 0};
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int k = 0; k < 3; ++k) sum[k] = sum[k] + w[i] * a[i][k];
  }
  return sum;
}

bool Usable(const SpectrumErrorComponent& c) {
  if (!(c.u >= 0) || !std::isfinite(c.u)) return false;
  for (const double u : c.column) {
    if (!(u >= 0) || !std::isfinite(u)) return false;
  }
  if (c.correlation == SpectrumErrorCorrelation::kFourier && c.harmonics < 1) return false;
  if (c.correlation == SpectrumErrorCorrelation::kExponential &&
      !(c.lengthNm > 0 && std::isfinite(c.lengthNm))) {
    return false;
  }
  return true;
}

}  // namespace

SpectrumCovariance SpectrumTristimulusCovariance(
    const double* nm, const double* values, std::size_t n, SpectrumKind kind,
    const std::vector<SpectrumErrorComponent>& components) {
  SpectrumCovariance result;
  Column base;
  if (!Tristimulus(nm, values, n, kind, base)) {
    result.error = SpectrumCovarianceError::kSpectrum;
    return result;
  }
  std::copy(base.begin(), base.end(), result.xyz);

  // A, column by column: the change of X, Y, Z per unit of each value.
  double largest = 0;
  for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(values[i]));
  const double step =
      (largest > 0 ? largest : 1) *
      (kind == SpectrumKind::kReflectance ? kReflectanceStepFraction : kEmissionStepFraction);
  std::vector<Column> a(n);
  std::vector<double> stepped(values, values + n);
  for (std::size_t i = 0; i < n; ++i) {
    stepped[i] = values[i] + step;
    Column moved;
    Tristimulus(nm, stepped.data(), n, kind, moved);
    const double h = stepped[i] - values[i];
    for (int k = 0; k < 3; ++k) a[i][k] = (moved[k] - base[k]) / h;
    stepped[i] = values[i];
  }

  for (const SpectrumErrorComponent& component : components) {
    TristimulusCovariance cov;
    if (!Usable(component)) {
      result.error = SpectrumCovarianceError::kBadComponent;
      return result;
    }
    if (component.wavelengthShift) {
      std::vector<double> shifted(nm, nm + n);
      Column up, down;
      for (std::size_t i = 0; i < n; ++i) shifted[i] = nm[i] + kShiftStepNm;
      const bool upOk = Tristimulus(shifted.data(), values, n, kind, up);
      for (std::size_t i = 0; i < n; ++i) shifted[i] = nm[i] - kShiftStepNm;
      const bool downOk = Tristimulus(shifted.data(), values, n, kind, down);
      if (!upOk || !downOk) {
        result.error = SpectrumCovarianceError::kShiftOutOfRange;
        return result;
      }
      Column g;
      for (int k = 0; k < 3; ++k) g[k] = (up[k] - down[k]) / (2 * kShiftStepNm);
      AddOuter(g, g, component.u * component.u, cov.c);
    } else {
      if (!component.column.empty() && component.column.size() != n) {
        result.error = SpectrumCovarianceError::kColumnLength;
        return result;
      }
      std::vector<double> sd(n);
      for (std::size_t i = 0; i < n; ++i) {
        const double u = component.column.empty() ? component.u : component.column[i];
        sd[i] = component.multiplicative ? u * std::fabs(values[i]) : u;
      }
      switch (component.correlation) {
        case SpectrumErrorCorrelation::kUncorrelated:
          for (std::size_t i = 0; i < n; ++i) AddOuter(a[i], a[i], sd[i] * sd[i], cov.c);
          break;
        case SpectrumErrorCorrelation::kFull: {
          const Column v = Combine(a, sd);
          AddOuter(v, v, 1, cov.c);
          break;
        }
        case SpectrumErrorCorrelation::kFourier: {
          // A random function sum_n w_n (c_n cos 2 pi n t + s_n sin 2 pi n t), t from 0 to 1
          // over the range, w_n proportional to 1/n with sum w_n^2 = 1: every sample keeps its
          // variance, and the correlation of two falls with their distance.
          double norm = 0;
          for (int h = 1; h <= component.harmonics; ++h) norm = norm + 1.0 / (h * h);
          const double span = n > 1 ? nm[n - 1] - nm[0] : 1;
          std::vector<double> wc(n), ws(n);
          for (int h = 1; h <= component.harmonics; ++h) {
            for (std::size_t i = 0; i < n; ++i) {
              double c = 0, s = 0;
              ExactCosSinOfTurns(h * ((nm[i] - nm[0]) / span), c, s);
              wc[i] = sd[i] * c;
              ws[i] = sd[i] * s;
            }
            const double weight = 1.0 / (h * h) / norm;
            const Column vc = Combine(a, wc);
            const Column vs = Combine(a, ws);
            AddOuter(vc, vc, weight, cov.c);
            AddOuter(vs, vs, weight, cov.c);
          }
          break;
        }
        case SpectrumErrorCorrelation::kExponential:
          for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
              const double r = ExactExp(-std::fabs(nm[i] - nm[j]) / component.lengthNm);
              AddOuter(a[i], a[j], sd[i] * sd[j] * r, cov.c);
            }
          }
          break;
      }
    }
    // Symmetric by construction up to rounding in the order of the sums: made exact.
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < i; ++j) cov.c[i][j] = cov.c[j][i] = (cov.c[i][j] + cov.c[j][i]) / 2;
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) result.total.c[i][j] = result.total.c[i][j] + cov.c[i][j];
    }
    result.components.push_back(cov);
  }
  return result;
}

}  // namespace xyzwsv
