#pragma once

#include "boundary_hit.h"

namespace xyzwsv {

// yV, the luminance (0..100) of the full colour of the hue in direction (a, b) from E;
// -1 when either boundary search finds nothing. On success hit1 (if not null) receives
// the boundary point along (a, b) and hit2 (if not null) the one along (-a, -b); on
// failure neither is written.
double FullColourLuminance(double a, double b, BoundaryHit* hit1, BoundaryHit* hit2);
// The same for a caller that already holds length = std::sqrt(a * a + b * b), computed
// exactly so (Characterise has it as the distance from E).
double FullColourLuminance(double a, double b, double length, BoundaryHit* hit1, BoundaryHit* hit2);

// yV for the hue of a wavelength in nm (negative: complementary wavelength); -1 when the
// wavelength is outside 380..780 nm or a search finds nothing.
double FullColourLuminanceAt(double lambda);

// The same three on the boundary `table` (boundary_segments.h: an observer's locus seen from
// its white point E, whose ideal white the two full colours share); the ones above use the
// CIE 1931 2-degree boundary seen from E = (1/3, 1/3).
double FullColourLuminance(const BoundarySegments& table, double a, double b, double length,
                           BoundaryHit* hit1, BoundaryHit* hit2);
double FullColourLuminanceAt(const BoundarySegments& table, double lambda);

}  // namespace xyzwsv
