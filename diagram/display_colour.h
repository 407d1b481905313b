#pragma once

#include <string>

namespace xyzwsv {

// How a colour given by X, Y, Z (white point E, 2-degree observer, Y of the ideal white = 100)
// looks on an sRGB screen; see display_colour.cpp for the conversion. One conversion serves
// every picture: the hue pages' patches at their own brightness, the Forel-Ule swatches
// brightened to their hue.

// The linear sRGB channels of X, Y, Z adapted to the screen's white (D65), 1 for the white E
// at Y = 100 (exactly), Y / 100 for any grey X = Y = Z (up to rounding).
struct LinearRgb {
  double r = 0;
  double g = 0;
  double b = 0;
};
LinearRgb LinearSrgbFromXyz(double X, double Y, double Z);

// The sRGB transfer function (IEC 61966-2-1) of a linear channel in 0 .. 1, built from
// +, -, *, / and sqrt only, so that every platform gives the same digits; 0 and 1 stay.
double SrgbEncoded(double linear);

// A colour as the screen shows it. A colour outside the screen's gamut (a linear channel
// below 0 or above 1) is shown as the nearest displayable colour of the same hue: first mixed
// with the grey of its own luminance (X = Y = Z, which keeps the dominant wavelength and Y)
// just enough that no channel is negative, then, if a channel is still above 1, darkened as a
// whole (which keeps the chromaticity). inGamut tells whether that was needed.
struct ScreenColour {
  double R = 0;  // sRGB-encoded channels, 0 .. 1, of the colour shown
  double G = 0;
  double B = 0;
  bool inGamut = false;  // shown as it is (up to rounding); false when moved into the gamut
  bool valid = false;    // false for a non-finite X, Y or Z: R, G, B are then NaN
};
ScreenColour ScreenColourOf(double X, double Y, double Z);

// An sRGB-encoded channel in 0 .. 1 as the 8-bit level 0 .. 255 a file or a screen stores
// (rounded to nearest; outside 0 .. 1 clamped). Not for NaN.
int SrgbLevel(double encoded);

// "#rrggbb" of sRGB-encoded channels in 0 .. 1 (each rounded to 8 bits); "" for a NaN.
std::string SrgbHex(double R, double G, double B);
inline std::string SrgbHex(const ScreenColour& colour) {
  return SrgbHex(colour.R, colour.G, colour.B);
}

// A swatch of the hue of X, Y, Z: brightened until its largest channel is 1,
// negative channels (chromaticities outside the gamut) set to 0. The Forel-Ule scale's XYZ are
// those of dim vials of water, nearly black at their own Y: the swatch shows their hue. A
// display aid only. Non-finite or all-zero values give valid = false and NaN channels.
ScreenColour DisplaySwatch(double X, double Y, double Z);
// The swatch as "#rrggbb"; "" where it is not valid.
std::string DisplaySrgbHex(double X, double Y, double Z);

}  // namespace xyzwsv
