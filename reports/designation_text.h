#pragma once

#include <string>

namespace xyzwsv {

// Zarev's designation of a colour with a hue, as the report writes it after "Kennzeichnung:":
// "W=0.060, S=0.286, V(576.4; 90.0)=0.654" (lambda in nm, negative for a purple's
// complementary wavelength; yV the full colour's luminance). Decimal points, any locale.
std::string DesignationText(double W, double S, double lambda, double yV, double V);
// The designation of a colour without hue (V = 0): "W=0.300, S=0.700".
std::string DesignationText(double W, double S);

}  // namespace xyzwsv
