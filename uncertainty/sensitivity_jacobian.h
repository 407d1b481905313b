#pragma once

#include "colorimetry/characterisation.h"
#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {

struct ColourReference;

// The derivatives of the reported quantities (SensitiveOutput) with respect to the request's
// three input values (X, Y, Z, or x, y, Y) at `values`, whose characterisation against ref is
// `estimate`: jacobian[k][j] = d output k / d input j, in closed form (sensitivity_jacobian.cpp).
// NaN where the output has no derivative: everything after a failed characterisation, the
// wavelength, the purities and the hue of an achromatic colour.
void SensitivityJacobian(UncertaintyInput input, const double values[kMaxInputs],
                         const Characterisation& estimate, const ColourReference& ref,
                         double jacobian[kSensitiveOutputCount][kMaxInputs]);

}  // namespace xyzwsv
