// A spectrum's errors through X, Y, Z: a scale error common to all samples leaves the
// chromaticity exact, a wavelength shift moves a narrow line's dominant wavelength by itself,
// and the correlation models give the covariances their definitions say.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "uncertainty/colour_uncertainty.h"
#include "uncertainty/spectrum_covariance.h"

namespace xyzwsv {
namespace {

// A smooth yellowish reflectance, 380-780 nm in 5 nm steps.
void Reflectance(std::vector<double>& nm, std::vector<double>& values) {
  for (int l = 380; l <= 780; l += 5) {
    nm.push_back(l);
    values.push_back(0.2 + 0.6 / (1 + std::exp(-(l - 540) / 20.0)));
  }
}

ColourUncertainty OfSpectrum(const SpectrumCovariance& s, UncertaintyMethod method) {
  UncertaintyRequest request =
      UncertaintyRequestFor(UncertaintyInput::kTristimulus, s.xyz, s.total.c);
  request.method = method;
  request.trials = 20000;
  ColourUncertainty r;
  EXPECT_TRUE(PropagateUncertainty(request, r));
  return r;
}

TEST(SpectrumCovariance, CommonScaleErrorLeavesChromaticityExact) {
  std::vector<double> nm, values;
  Reflectance(nm, values);
  SpectrumErrorComponent scale;
  scale.u = 0.02;
  scale.multiplicative = true;
  scale.correlation = SpectrumErrorCorrelation::kFull;
  const SpectrumCovariance s = SpectrumTristimulusCovariance(nm.data(), values.data(), nm.size(),
                                                             SpectrumKind::kReflectance, {scale});
  ASSERT_EQ(s.error, SpectrumCovarianceError::kNone);
  // A Sigma A^T = (0.02 XYZ)(0.02 XYZ)^T: the sums are linear in the values.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(s.total.c[i][j], 0.0004 * s.xyz[i] * s.xyz[j], 1e-10 * s.xyz[i] * s.xyz[j]);
    }
  }
  for (const UncertaintyMethod method :
       {UncertaintyMethod::kLinear, UncertaintyMethod::kMonteCarlo}) {
    const ColourUncertainty r = OfSpectrum(s, method);
    // Zero but for rounding: the covariance is that of a common factor only to the last
    // digits of its sums, and the Monte Carlo trials round x in its last bit.
    EXPECT_LT(r.uX, 1e-9);
    EXPECT_LT(r.uY, 1e-9);
    EXPECT_LT(r.uLambda, 1e-6);
    EXPECT_LT(r.uPe, 1e-9);
    EXPECT_LT(r.alphaSd, 1e-6);
  }
}

// A line 2 nm wide (1 nm samples) seen through a wavelength scale uncertain by 0.1 nm.
TEST(SpectrumCovariance, WavelengthShiftOfANarrowLine) {
  std::vector<double> nm, values;
  for (int l = 380; l <= 780; ++l) {
    nm.push_back(l);
    values.push_back(std::exp(-0.5 * (l - 530.3) * (l - 530.3) / 1.0));
  }
  SpectrumErrorComponent shift;
  shift.wavelengthShift = true;
  shift.u = 0.1;
  const SpectrumCovariance s = SpectrumTristimulusCovariance(nm.data(), values.data(), nm.size(),
                                                             SpectrumKind::kEmission, {shift});
  ASSERT_EQ(s.error, SpectrumCovarianceError::kNone);
  const ColourUncertainty r = OfSpectrum(s, UncertaintyMethod::kLinear);
  EXPECT_NEAR(r.uLambda, 0.1, 0.01);
}

// Uncorrelated noise averages out over many samples, a fully correlated offset does not; the
// partial models lie between; every covariance is symmetric and positive semidefinite.
TEST(SpectrumCovariance, CorrelationModelsOrderTheirEffects) {
  std::vector<double> nm, values;
  Reflectance(nm, values);
  const auto uY = [&](SpectrumErrorCorrelation model) {
    SpectrumErrorComponent c;
    c.u = 0.01;
    c.correlation = model;
    c.harmonics = 3;
    c.lengthNm = 30;
    const SpectrumCovariance s = SpectrumTristimulusCovariance(nm.data(), values.data(), nm.size(),
                                                               SpectrumKind::kReflectance, {c});
    EXPECT_EQ(s.error, SpectrumCovarianceError::kNone);
    Covariance3 lower;
    EXPECT_TRUE(FactorCovariance(s.total.c, lower));
    return std::sqrt(s.total.c[1][1]);
  };
  const double none = uY(SpectrumErrorCorrelation::kUncorrelated);
  const double full = uY(SpectrumErrorCorrelation::kFull);
  const double fourier = uY(SpectrumErrorCorrelation::kFourier);
  const double exponential = uY(SpectrumErrorCorrelation::kExponential);
  // A common offset of 0.01 moves Y by exactly 1 (Y of the perfect white is 100).
  EXPECT_NEAR(full, 1.0, 1e-9);
  EXPECT_LT(none, 0.2);
  EXPECT_GT(fourier, none);
  EXPECT_LT(fourier, full);
  EXPECT_GT(exponential, none);
  EXPECT_LT(exponential, full);
}

TEST(SpectrumCovariance, RefusesWhatItCannotUse) {
  std::vector<double> nm, values;
  Reflectance(nm, values);
  SpectrumErrorComponent shortColumn;
  shortColumn.column = {0.01, 0.02};
  SpectrumErrorComponent negative;
  negative.u = -0.01;
  SpectrumErrorComponent farShift;
  farShift.wavelengthShift = true;
  farShift.u = 0.1;
  std::vector<double> edge = nm;
  for (double& l : edge) l = l - 80;  // 300 nm: a shift down leaves the range
  EXPECT_EQ(SpectrumTristimulusCovariance(nm.data(), values.data(), nm.size(),
                                          SpectrumKind::kReflectance, {shortColumn})
                .error,
            SpectrumCovarianceError::kColumnLength);
  EXPECT_EQ(SpectrumTristimulusCovariance(nm.data(), values.data(), nm.size(),
                                          SpectrumKind::kReflectance, {negative})
                .error,
            SpectrumCovarianceError::kBadComponent);
  EXPECT_EQ(SpectrumTristimulusCovariance(edge.data(), values.data(), nm.size(),
                                          SpectrumKind::kReflectance, {farShift})
                .error,
            SpectrumCovarianceError::kShiftOutOfRange);
}

}  // namespace
}  // namespace xyzwsv
