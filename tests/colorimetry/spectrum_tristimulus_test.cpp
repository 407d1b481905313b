// Tristimulus values from spectra: the physics that must hold whatever the sampling (a
// monochromatic light sits on the locus at its own wavelength, the perfect white is E,
// XYZ adds up over spectra), the interpolation, and the refusal of unusable input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/colour_matching_functions.h"
#include "colorimetry/spectrum_tristimulus.h"

namespace xyzwsv {
namespace {

struct Spectrum {
  std::vector<double> nm;
  std::vector<double> values;
};

SpectrumXyz XyzOf(const Spectrum& s, SpectrumKind kind = SpectrumKind::kReflectance) {
  SpectrumXyz xyz;
  SpectrumToXyz(s.nm.data(), s.values.data(), s.nm.size(), kind, xyz);
  return xyz;
}

// Wavelengths first, first + step, ... up to last, each with f(λ).
template <typename F>
Spectrum Sampled(double first, double last, double step, F f) {
  Spectrum s;
  for (double nm = first; nm <= last + 1e-9; nm += step) {
    s.nm.push_back(nm);
    s.values.push_back(f(nm));
  }
  return s;
}

double Cmf(int nm, int channel) {
  return ColourMatchingFunctions[3 * (nm - kCmfFirstNm) + channel];
}

TEST(SpectrumTristimulus, MonochromaticLightLiesOnTheLocusAtItsOwnWavelength) {
  // A line at λ, sampled at 1 nm: zero at its neighbours, zero beyond (a light source is 0
  // outside its measured range). Its chromaticity is that of the table row, which the locus
  // holds to 8 decimals.
  for (int nm = 420; nm <= 690; ++nm) {
    SCOPED_TRACE(nm);
    const Spectrum line{{nm - 1.0, nm + 0.0, nm + 1.0}, {0, 1, 0}};
    const SpectrumXyz xyz = XyzOf(line, SpectrumKind::kEmission);
    ASSERT_EQ(xyz.error, SpectrumError::kNone);
    EXPECT_EQ(xyz.Y, 100);
    EXPECT_DOUBLE_EQ(xyz.X, 100 * Cmf(nm, 0) / Cmf(nm, 1));
    Characterisation rec;
    ASSERT_TRUE(Characterise(xyz.X, xyz.Y, xyz.Z, rec)) << rec.message;
    EXPECT_EQ(rec.purple, 0);
    EXPECT_NEAR(rec.lambda, nm, 1e-3);
    EXPECT_NEAR(rec.pe, 1, 1e-5);
  }
}

TEST(SpectrumTristimulus, PerfectWhiteIsExactlyEWhateverTheSampling) {
  const auto one = [](double) { return 1.0; };
  const struct {
    const char* what;
    Spectrum spectrum;
  } cases[] = {
      {"1 nm over the whole table", Sampled(360, 830, 1, one)},
      {"5 nm, Sprague", Sampled(380, 780, 5, one)},
      {"10 nm, 400-700 nm, ends extended", Sampled(400, 700, 10, one)},
      {"uneven, linear", {{300, 333.3, 512.25, 700, 1000}, {1, 1, 1, 1, 1}}},
      {"three samples", {{500, 550, 600}, {1, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SpectrumXyz xyz = XyzOf(c.spectrum);
    ASSERT_EQ(xyz.error, SpectrumError::kNone);
    EXPECT_EQ(xyz.X, 100);
    EXPECT_EQ(xyz.Y, 100);
    EXPECT_EQ(xyz.Z, 100);
    Characterisation rec;
    ASSERT_TRUE(Characterise(xyz.X, xyz.Y, xyz.Z, rec));
    EXPECT_EQ(rec.pe, 0) << rec.message;
  }
  // A grey keeps its level exactly: half of every product, half of every sum.
  const SpectrumXyz grey = XyzOf(Sampled(400, 700, 10, [](double) { return 0.5; }));
  EXPECT_EQ(grey.X, 50);
  EXPECT_EQ(grey.Y, 50);
  EXPECT_EQ(grey.Z, 50);
}

TEST(SpectrumTristimulus, TristimulusValuesAddUpOverSpectra) {
  const auto a = [](double nm) { return 0.3 + 0.2 * std::sin(nm / 37); };
  const auto b = [](double nm) { return 0.1 + 0.4 * std::exp(-std::pow((nm - 610) / 40, 2)); };
  const auto sum = [&](double nm) { return a(nm) + b(nm); };
  for (const double step : {1.0, 5.0, 10.0}) {
    SCOPED_TRACE(step);
    const SpectrumXyz xa = XyzOf(Sampled(380, 780, step, a));
    const SpectrumXyz xb = XyzOf(Sampled(380, 780, step, b));
    const SpectrumXyz xs = XyzOf(Sampled(380, 780, step, sum));
    EXPECT_NEAR(xs.X, xa.X + xb.X, 1e-12);
    EXPECT_NEAR(xs.Y, xa.Y + xb.Y, 1e-12);
    EXPECT_NEAR(xs.Z, xa.Z + xb.Z, 1e-12);
  }
  // Uneven samples (linear interpolation) too.
  Spectrum ua{{380, 400, 455, 460, 600, 780}, {0.2, 0.4, 0.1, 0.3, 0.9, 0.5}};
  Spectrum ub{ua.nm, {0.5, 0.1, 0.2, 0.6, 0.05, 0.3}};
  Spectrum us{ua.nm, {}};
  for (std::size_t i = 0; i < ua.nm.size(); ++i) us.values.push_back(ua.values[i] + ub.values[i]);
  EXPECT_NEAR(XyzOf(us).Y, XyzOf(ua).Y + XyzOf(ub).Y, 1e-12);
}

TEST(SpectrumTristimulus, FiveNanometreSamplingOfASmoothSpectrumMatchesOneNanometre) {
  // A reflectance with a broad band, and an LED-like light (Gaussian, 33 nm full width at
  // half maximum): Sprague's interpolation of the 5 nm samples gives X, Y, Z within 2e-5 and
  // x, y within 1e-7 of the 1 nm sampling (measured: within 5.4e-7 and 3.3e-9 for the
  // reflectance, 1.2e-5 and 4.3e-8 for the light; the display rounds x, y to 4 decimals).
  const auto band = [](double nm) { return 0.2 + 0.6 * std::exp(-std::pow((nm - 550) / 60, 2)); };
  const auto led = [](double nm) { return std::exp(-std::pow((nm - 530) / 20, 2)); };
  for (const SpectrumKind kind : {SpectrumKind::kReflectance, SpectrumKind::kEmission}) {
    const auto f = kind == SpectrumKind::kReflectance ? +band : +led;
    SCOPED_TRACE(static_cast<int>(kind));
    const SpectrumXyz fine = XyzOf(Sampled(360, 830, 1, f), kind);
    const SpectrumXyz coarse = XyzOf(Sampled(360, 830, 5, f), kind);
    EXPECT_NEAR(coarse.X, fine.X, 2e-5);
    EXPECT_NEAR(coarse.Y, fine.Y, 2e-5);
    EXPECT_NEAR(coarse.Z, fine.Z, 2e-5);
    const double fineSum = fine.X + fine.Y + fine.Z;
    const double coarseSum = coarse.X + coarse.Y + coarse.Z;
    EXPECT_NEAR(coarse.X / coarseSum, fine.X / fineSum, 1e-7);
    EXPECT_NEAR(coarse.Y / coarseSum, fine.Y / fineSum, 1e-7);
  }
}

TEST(SpectrumTristimulus, FiveNanometreSamplingOfNarrowLedsStaysWithinTheDocumentedGap) {
  // Narrow LEDs at 530 nm, Gaussian lines given by their full width at half maximum: the
  // README's figures for 5 nm against 1 nm in x, y (measured 1.8e-6 and 1.2e-5, see
  // bench/led_sampling.py). Interpolating the 5 nm samples less well than Sprague's method
  // does shows here first, where the line's curvature is greatest.
  const struct {
    double fwhm;
    double gap;
  } cases[] = {{20, 2.5e-6}, {10, 1.5e-5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fwhm);
    const auto led = [&](double nm) {
      return std::exp(-4 * std::log(2.0) * (nm - 530) * (nm - 530) / (c.fwhm * c.fwhm));
    };
    const SpectrumXyz fine = XyzOf(Sampled(380, 780, 1, led), SpectrumKind::kEmission);
    const SpectrumXyz coarse = XyzOf(Sampled(380, 780, 5, led), SpectrumKind::kEmission);
    const double fineSum = fine.X + fine.Y + fine.Z;
    const double coarseSum = coarse.X + coarse.Y + coarse.Z;
    EXPECT_NEAR(coarse.X / coarseSum, fine.X / fineSum, c.gap);
    EXPECT_NEAR(coarse.Y / coarseSum, fine.Y / fineSum, c.gap);
  }
}

TEST(SpectrumSampling, SpragueReproducesCubicsAndLinearInterpolationLines) {
  // Sprague's polynomial through the six samples around an interval is exact for a cubic: a
  // wrong coefficient would show at once. (The two intervals at each end rest on the CIE's
  // added end samples, which are not; they are checked against the reference computation of
  // the test-colour samples in the command's tests.)
  const auto cubic = [](double nm) {
    const double t = (nm - 550) / 100;
    return 0.4 + 0.3 * t - 0.2 * t * t + 0.1 * t * t * t;
  };
  SpectrumSampling sampling;
  const Spectrum coarse = Sampled(380, 780, 10, cubic);
  ASSERT_TRUE(PrepareSpectrumSampling(coarse.nm.data(), coarse.nm.size(), sampling));
  EXPECT_EQ(sampling.method, SpectrumInterpolation::kSprague);
  double grid[kCmfPointCount];
  ResampleSpectrum(sampling, coarse.values.data(), SpectrumKind::kReflectance, grid);
  for (int nm = 400; nm <= 760; ++nm) EXPECT_NEAR(grid[nm - kCmfFirstNm], cubic(nm), 1e-13) << nm;
  // Beyond the range: the end values for a factor, 0 for a light.
  EXPECT_EQ(grid[0], coarse.values.front());
  EXPECT_EQ(grid[kCmfPointCount - 1], coarse.values.back());
  ResampleSpectrum(sampling, coarse.values.data(), SpectrumKind::kEmission, grid);
  EXPECT_EQ(grid[379 - kCmfFirstNm], 0);
  EXPECT_EQ(grid[781 - kCmfFirstNm], 0);

  const Spectrum uneven{{400, 403.5, 410, 700}, {0.1, 0.8, 0.3, 0.3}};
  ASSERT_TRUE(PrepareSpectrumSampling(uneven.nm.data(), uneven.nm.size(), sampling));
  EXPECT_EQ(sampling.method, SpectrumInterpolation::kLinear);
  ResampleSpectrum(sampling, uneven.values.data(), SpectrumKind::kReflectance, grid);
  EXPECT_DOUBLE_EQ(grid[401 - kCmfFirstNm], 0.1 + 0.7 / 3.5);
  EXPECT_DOUBLE_EQ(grid[405 - kCmfFirstNm], 0.8 - 0.5 * 1.5 / 6.5);
  EXPECT_EQ(grid[410 - kCmfFirstNm], 0.3);
}

TEST(SpectrumTristimulus, UnusableSpectraAreRefusedWithTheirReason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    Spectrum spectrum;
    SpectrumKind kind;
    SpectrumError error;
    std::size_t index;
  } cases[] = {
      {"two samples",
       {{500, 600}, {1, 1}},
       SpectrumKind::kReflectance,
       SpectrumError::kTooFewSamples,
       0},
      {"repeated wavelength",
       {{500, 510, 510, 520}, {1, 1, 1, 1}},
       SpectrumKind::kReflectance,
       SpectrumError::kDuplicateWavelength,
       2},
      {"falling wavelength",
       {{500, 520, 510}, {1, 1, 1}},
       SpectrumKind::kReflectance,
       SpectrumError::kWavelengthsDecreasing,
       2},
      {"below 300 nm",
       {{290, 500, 600}, {1, 1, 1}},
       SpectrumKind::kReflectance,
       SpectrumError::kWavelengthOutOfRange,
       0},
      {"above 1000 nm",
       {{500, 600, 1000.5}, {1, 1, 1}},
       SpectrumKind::kReflectance,
       SpectrumError::kWavelengthOutOfRange,
       2},
      {"NaN wavelength",
       {{500, nan, 600}, {1, 1, 1}},
       SpectrumKind::kReflectance,
       SpectrumError::kWavelengthNotFinite,
       1},
      {"infinite value",
       {{500, 550, 600}, {1, INFINITY, 1}},
       SpectrumKind::kReflectance,
       SpectrumError::kValueNotFinite,
       1},
      {"dark light",
       {{500, 550, 600}, {0, 0, 0}},
       SpectrumKind::kEmission,
       SpectrumError::kNoLuminance,
       0},
      {"light only beyond 830 nm",
       {{840, 850, 860}, {1, 1, 1}},
       SpectrumKind::kEmission,
       SpectrumError::kNoLuminance,
       0},
      {"negative light",
       {{500, 550, 600}, {-1, -2, -1}},
       SpectrumKind::kEmission,
       SpectrumError::kNoLuminance,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SpectrumXyz xyz = XyzOf(c.spectrum, c.kind);
    EXPECT_EQ(xyz.error, c.error);
    EXPECT_EQ(xyz.errorIndex, c.index);
    EXPECT_TRUE(std::isnan(xyz.X) && std::isnan(xyz.Y) && std::isnan(xyz.Z));
  }
}

TEST(SpectrumTristimulus, NotesTruncatedRangeNegativeValuesAndPercentLikeFactors) {
  const struct {
    const char* what;
    Spectrum spectrum;
    SpectrumKind kind;
    unsigned notes;
    std::size_t negatives;
  } cases[] = {
      {"380-780 nm", Sampled(380, 780, 10, [](double) { return 0.5; }), SpectrumKind::kReflectance,
       0, 0},
      {"400-700 nm", Sampled(400, 700, 10, [](double) { return 0.5; }), SpectrumKind::kReflectance,
       kSpectrumNoteTruncated, 0},
      {"380-700 nm", Sampled(380, 700, 10, [](double) { return 0.5; }), SpectrumKind::kReflectance,
       kSpectrumNoteTruncated, 0},
      {"noise below zero",
       {{380, 580, 780}, {-0.01, 0.5, -0.002}},
       SpectrumKind::kReflectance,
       kSpectrumNoteNegativeValues,
       2},
      {"percent",
       {{380, 580, 780}, {20, 50, 1}},
       SpectrumKind::kReflectance,
       kSpectrumNoteLooksLikePercent,
       0},
      {"half above 1.5 is not most",
       {{380, 480, 580, 780}, {2, 2, 1, 1}},
       SpectrumKind::kReflectance,
       0,
       0},
      {"a light has no percent", {{380, 580, 780}, {20, 50, 1}}, SpectrumKind::kEmission, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SpectrumXyz xyz = XyzOf(c.spectrum, c.kind);
    ASSERT_EQ(xyz.error, SpectrumError::kNone);
    EXPECT_EQ(xyz.notes, c.notes);
    EXPECT_EQ(xyz.negativeValues, c.negatives);
  }
}

}  // namespace
}  // namespace xyzwsv
