#pragma once

#include <string_view>

#include "colorimetry/outcome.h"

namespace xyzwsv {

// A colour found from Zarev's designation (hue and contents), filled by ColourFromContents.
struct ContentsColour {
  bool ok = false;                   // true when X, Y, Z describe the designated colour
  Outcome outcome = Outcome::kNone;  // kNone or the note kOutsideObjectColours; else the failure
  std::string_view message;          // OutcomeText(outcome), static storage
  double lambda = 0;  // the hue as given: nm, negative for a purple's complementary wavelength
  double W = 0;       // the contents as used, W + S + V = 1
  double S = 0;
  double V = 0;
  double edgeX = 0;  // the hue's boundary point (0, 0 for an achromatic designation)
  double edgeY = 0;
  double yV = 0;  // luminance of the hue's full colour (0 for an achromatic designation)
  double X = 0;   // the colour, white point E, Y of the ideal white = 100
  double Y = 0;
  double Z = 0;
};

// The way back from a designation W, S, V(lambda) to X, Y, Z; see contents_colour.cpp for the
// formulas. lambda in nm as Characterise gives it: 380 .. 780 for a spectral hue, -380 ..
// -780 for a purple (the complementary wavelength), 0 for an achromatic colour (then V must be
// 0). The contents are W and S, and V = 1 - W - S (ColourFromContents), or W and V, and
// S = 1 - W - V (ColourFromWhiteAndFullColour).
//
// Outcomes: kNone; kOutsideObjectColours (a result, with W or S below zero as Characterise
// notes it); failures: kMissingValue (a NaN given), kWavelengthOutsideTable, kNoHueForFullColour,
// kInvalidInput (the designation gives a negative X, Y or Z, which is no colour at all: only
// far outside the object colours) and kNotComputable (a result that is not finite). On a
// failure the numbers are as far as they got. Never throws, never allocates.
bool ColourFromContents(double lambda, double W, double S, ContentsColour& colour);
bool ColourFromWhiteAndFullColour(double lambda, double W, double V, ContentsColour& colour);

}  // namespace xyzwsv
