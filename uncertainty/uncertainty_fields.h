#pragma once

#include <cstddef>
#include <iterator>

#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {

// The real-valued results of a colour's uncertainty (colour_uncertainty.h) by their one name:
// the batch's CSV columns and the keys of Python's uncertainty() are these, in this order.
struct UncertaintyField {
  const char* name;
  double ColourUncertainty::*member;
};

inline constexpr UncertaintyField kUncertaintyFields[] = {
    {"u_x", &ColourUncertainty::uX},
    {"u_y", &ColourUncertainty::uY},
    {"r_xy", &ColourUncertainty::rXY},
    {"ellipse_major", &ColourUncertainty::ellipseMajor},
    {"ellipse_minor", &ColourUncertainty::ellipseMinor},
    {"ellipse_angle", &ColourUncertainty::ellipseAngle},
    {"u_lambda", &ColourUncertainty::uLambda},
    {"lambda_low", &ColourUncertainty::lambdaLow},
    {"lambda_high", &ColourUncertainty::lambdaHigh},
    {"p_spectral", &ColourUncertainty::pSpectral},
    {"p_purple", &ColourUncertainty::pPurple},
    {"p_no_hue", &ColourUncertainty::pNoHue},
    {"u_pe", &ColourUncertainty::uPe},
    {"pe_low", &ColourUncertainty::peLow},
    {"pe_high", &ColourUncertainty::peHigh},
    {"u_pc", &ColourUncertainty::uPc},
    {"pc_low", &ColourUncertainty::pcLow},
    {"pc_high", &ColourUncertainty::pcHigh},
    {"p_outside_locus", &ColourUncertainty::pOutsideLocus},
    {"u_W", &ColourUncertainty::uW},
    {"u_S", &ColourUncertainty::uS},
    {"u_V", &ColourUncertainty::uV},
    {"r_WS", &ColourUncertainty::rWS},
    {"r_WV", &ColourUncertainty::rWV},
    {"r_SV", &ColourUncertainty::rSV},
    {"alpha_sd", &ColourUncertainty::alphaSd},
    {"alpha_low", &ColourUncertainty::alphaLow},
    {"alpha_high", &ColourUncertainty::alphaHigh},
};
inline constexpr std::size_t kUncertaintyFieldCount = std::size(kUncertaintyFields);

// The methods' names (--method, Python's method=, the method column), in UncertaintyMethod's
// order.
inline constexpr const char* kUncertaintyMethodNames[] = {"auto", "linear", "montecarlo"};
inline constexpr const char* UncertaintyMethodName(UncertaintyMethod method) {
  return kUncertaintyMethodNames[static_cast<std::size_t>(method)];
}

}  // namespace xyzwsv
