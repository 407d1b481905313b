#pragma once

namespace xyzwsv {

// Excitation purity pe = |F - E| / |R - E| from the colour's distance to E and the distance
// from E to the boundary point R of its hue, both along the same ray.
double ExcitationPurity(double colourDistance, double boundaryDistance);

// Colorimetric purity pc = pe * y(R) / y(F), the luminance share of the boundary colour.
double ColorimetricPurity(double excitationPurity, double boundaryY, double colourY);

}  // namespace xyzwsv
