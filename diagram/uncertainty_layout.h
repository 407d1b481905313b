#pragma once

#include <array>
#include <vector>

#include "diagram/chromaticity_diagram.h"
#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {

// Points on the ellipse {p : (p - c)^T C^-1 (p - c) = k^2} around c = (x, y), C the covariance
// of u(x), u(y) and their correlation r; counter-clockwise from the major axis, closed by
// joining the last point to the first. The axes come from C's eigen-decomposition in closed
// form (2 x 2), the directions around from halving the quarter turns (only +, x, / and sqrt,
// so that every build draws the same points). k = kEllipseCoverageFactor = 2.45, the square
// root of chi^2 with two degrees of freedom at 95 % (5.991), to the report's three digits.
std::vector<std::array<double, 2>> CoverageEllipse(double x, double y, double uX, double uY,
                                                   double r, double k);

// The diagram of the request's colour with its uncertainty `result` (PropagateUncertainty of
// the request): the 95 % ellipse of x, y, the 95 % interval of the dominant wavelength along
// the colour boundary (on both branches where it passes the purple line), and, where the
// Forel-Ule classes are defined, the bar of their probabilities under the plot.
ChromaticityDiagram LayOutUncertaintyDiagram(const UncertaintyRequest& request,
                                             const ColourUncertainty& result);

}  // namespace xyzwsv
