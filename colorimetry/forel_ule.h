#pragma once

#include <cstdint>

namespace xyzwsv {

// The hue angle of a chromaticity around the white point E, in degrees in [0, 360): 0 towards
// +x (red), growing counter-clockwise. ex = x - kWhiteE, ey = y - kWhiteE. The same bits on
// every target (see forel_ule.cpp). At E itself (ex = ey = 0) it gives 0: the caller decides
// what is achromatic. NaN in, NaN out.
double HueAngleDegrees(double ex, double ey);

// The Forel-Ule class 1 .. 21 of a hue angle in degrees; 0 for no class (above FU1's upper
// limit of 232 degrees, below 0, or NaN).
std::int64_t ForelUleClass(double alphaDeg);

}  // namespace xyzwsv
