// The closed-form derivatives of a characterisation against central differences of the
// characterisation itself, for both kinds of input and both branches of the boundary.
#include "uncertainty/sensitivity_jacobian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "colorimetry/colour_reference.h"
#include "colorimetry/forel_ule.h"

namespace xyzwsv {
namespace {

// The quantities of SensitiveOutput, in its order.
void Outputs(UncertaintyInput input, const double values[kMaxInputs], const ColourReference& ref,
             double out[kSensitiveOutputCount], Characterisation& rec) {
  double xyz[3];
  InputTristimulus(input, values, xyz);
  Characterise(xyz[0], xyz[1], xyz[2], ref, rec);
  const double fields[] = {
      rec.x,  rec.y,  rec.lambda,
      rec.pe, rec.pc, rec.W,
      rec.S,  rec.V,  HueAngleDegrees(rec.x - ref.WhiteX(), rec.y - ref.WhiteY())};
  std::copy(std::begin(fields), std::end(fields), out);
}

// Central differences with steps of 2^-20 of each value: truncation and rounding both stay
// near 1e-10 of a row's largest derivative, while a wrong or missing term of the closed form
// is off by a good part of it.
TEST(SensitivityJacobian, AgreesWithCentralDifferences) {
  ColourReference d65;
  ASSERT_EQ(MakeColourReference(Observer::kTenDegree, "D65", d65), WhitePointError::kNone);
  const ColourReference& e = DefaultColourReference();
  struct Case {
    const char* what;
    UncertaintyInput input;
    double values[kMaxInputs];
    const ColourReference* ref;
    bool purple;
  };
  const UncertaintyInput kXYZ = UncertaintyInput::kTristimulus;
  const UncertaintyInput kxyY = UncertaintyInput::kChromaticity;
  const Case cases[] = {
      {"yellow-green, 561 nm", kXYZ, {55.0609, 84.1342, 8.3757}, &e, false},
      {"blue", kXYZ, {20, 30, 60}, &e, false},
      {"purple", kXYZ, {40, 20, 60}, &e, true},
      {"near white", kXYZ, {33.4, 33.3, 33.2}, &e, false},
      {"saturated green, near the locus", kXYZ, {10, 70, 5}, &e, false},
      {"orange as x, y, Y", kxyY, {0.5, 0.318, 50}, &e, false},
      {"purple as x, y, Y", kxyY, {0.32, 0.2, 20}, &e, true},
      {"red against D65, 10 degrees", kXYZ, {40, 30, 20}, &d65, false},
      {"purple against D65, 10 degrees", kXYZ, {50, 30, 80}, &d65, true},
      {"blue-green as x, y, Y against D65", kxyY, {0.25, 0.38, 30}, &d65, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Characterisation estimate;
    double base[kSensitiveOutputCount];
    Outputs(c.input, c.values, *c.ref, base, estimate);
    ASSERT_TRUE(HasHue(estimate));
    EXPECT_EQ(estimate.purple != 0, c.purple);
    double jacobian[kSensitiveOutputCount][kMaxInputs];
    SensitivityJacobian(c.input, c.values, estimate, *c.ref, jacobian);
    double central[kSensitiveOutputCount][kMaxInputs];
    for (int j = 0; j < kMaxInputs; ++j) {
      const double step = std::ldexp(c.values[j], -20);
      double up[kMaxInputs], down[kMaxInputs];
      std::copy(c.values, c.values + kMaxInputs, up);
      std::copy(c.values, c.values + kMaxInputs, down);
      up[j] = c.values[j] + step;
      down[j] = c.values[j] - step;
      double high[kSensitiveOutputCount], low[kSensitiveOutputCount];
      Characterisation recHigh, recLow;
      Outputs(c.input, up, *c.ref, high, recHigh);
      Outputs(c.input, down, *c.ref, low, recLow);
      // Both steps stay on the estimate's segments, where the model is smooth.
      ASSERT_EQ(recHigh.edgeSegment, estimate.edgeSegment) << j;
      ASSERT_EQ(recLow.edgeSegment, estimate.edgeSegment) << j;
      ASSERT_EQ(recHigh.oppositeSegment, estimate.oppositeSegment) << j;
      ASSERT_EQ(recLow.oppositeSegment, estimate.oppositeSegment) << j;
      for (int k = 0; k < kSensitiveOutputCount; ++k) {
        double change = high[k] - low[k];
        // The hue angle across 0 = 360 degrees.
        if (k == kSensHue) change = std::remainder(change, 360.0);
        central[k][j] = change / (up[j] - down[j]);
      }
    }
    for (int k = 0; k < kSensitiveOutputCount; ++k) {
      double largest = 0;
      for (int j = 0; j < kMaxInputs; ++j) largest = std::max(largest, std::fabs(central[k][j]));
      for (int j = 0; j < kMaxInputs; ++j) {
        EXPECT_NEAR(jacobian[k][j], central[k][j], 1e-7 * largest + 1e-15)
            << "output " << k << ", input " << j;
      }
    }
  }
}

// Where the characterisation has no derivative: nothing after a failure; at the white point
// the hue and the purities (a cone point), while x, y and the contents (W = Y / 100) keep theirs.
TEST(SensitivityJacobian, NaNWhereThereIsNoDerivative) {
  const ColourReference& e = DefaultColourReference();
  const double white[kMaxInputs] = {50, 50, 50};
  Characterisation rec;
  Characterise(white[0], white[1], white[2], e, rec);
  ASSERT_TRUE(rec.ok != 0 && !HasHue(rec));
  double jacobian[kSensitiveOutputCount][kMaxInputs];
  SensitivityJacobian(UncertaintyInput::kTristimulus, white, rec, e, jacobian);
  for (int j = 0; j < kMaxInputs; ++j) {
    for (const int k : {kSensLambda, kSensPe, kSensPc, kSensHue}) {
      EXPECT_TRUE(std::isnan(jacobian[k][j])) << k;
    }
    EXPECT_EQ(jacobian[kSensW][j], j == 1 ? 0.01 : 0);
    EXPECT_EQ(jacobian[kSensV][j], 0);
    EXPECT_NEAR(jacobian[kSensX][j], (j == 0 ? 1 - 1.0 / 3 : -1.0 / 3) / 150, 1e-17);
  }
  const double negative[kMaxInputs] = {-1, 50, 50};
  Characterise(negative[0], negative[1], negative[2], e, rec);
  ASSERT_EQ(rec.ok, 0);
  SensitivityJacobian(UncertaintyInput::kTristimulus, negative, rec, e, jacobian);
  for (int k = 0; k < kSensitiveOutputCount; ++k) {
    for (int j = 0; j < kMaxInputs; ++j) EXPECT_TRUE(std::isnan(jacobian[k][j])) << k;
  }
}

}  // namespace
}  // namespace xyzwsv
