#pragma once

// Directions that probe the boundary search where it could go wrong, shared by the
// differential test and the soak (bench/soak.sh).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "colorimetry/boundary_hit.h"
#include "colorimetry/boundary_hit_plain.h"

#include "colorimetry/boundary_segments.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"

namespace xyzwsv::testing_support {

struct Direction {
  double a, b;
};

// Direction from E toward a point on segment i at position t, n = i + 1 or 0 for the
// purple line, with the segment arithmetic of the search.
inline Direction TowardSegmentPoint(int i, double t) {
  const int n = i < kBoundarySegmentCount - 1 ? i + 1 : 0;
  const double x = (LocusX[n] - LocusX[i]) * t + LocusX[i];
  const double y = (LocusY[n] - LocusY[i]) * t + LocusY[i];
  return {x - kWhiteE, y - kWhiteE};
}

// v moved by `ulps` units in the last place (up for positive, down for negative).
inline double Nudge(double v, int ulps) {
  const double toward =
      ulps < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  for (int k = 0; k < std::abs(ulps); ++k) v = std::nextafter(v, toward);
  return v;
}

// Component magnitudes at the edges of the search: zero, subnormal, around the 1e-12 length
// below which a direction is refused, around the length whose square overflows, the largest
// double, infinity and NaN (both signs of each are for the caller to add).
inline std::vector<double> SpecialComponents() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {0.0,
          -0.0,
          std::numeric_limits<double>::denorm_min(),
          1e-310,
          std::numeric_limits<double>::min(),
          1e-160,
          1e-13,
          1e-12,
          Nudge(1e-12, -1),
          Nudge(1e-12, 1),
          7.0710678118654757e-13,
          0.1,
          0.5,
          1.0,
          1e154,
          1.3407807929942596e154,
          1.3407807929942597e154,
          1e200,
          std::numeric_limits<double>::max(),
          inf,
          nan,
          -nan};
}

inline std::string HexDouble(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

inline std::string DescribeHit(bool found, const BoundaryHit& h) {
  if (!found) return "no hit";
  return "wavelength " + HexDouble(h.wavelength) + " x " + HexDouble(h.x) + " y " + HexDouble(h.y) +
         " distance " + HexDouble(h.distance) + " purple " + std::to_string(h.onPurpleLine);
}

// The fast search and the plain scan in direction (a, b), bit for bit: the result and every
// byte of the hit record (a failed search must leave it untouched in both). False with both
// results, exactly, in `difference` when they differ.
inline bool SearchesAgree(double a, double b, std::string& difference) {
  // A pattern no search writes, so an unwanted write shows up too.
  BoundaryHit plain{-7, -7, -7, -7, -7};
  BoundaryHit fast{-7, -7, -7, -7, -7};
  const bool plainFound = FindBoundaryHitPlain(a, b, plain);
  const bool fastFound = FindBoundaryHit(a, b, fast);
  if (plainFound == fastFound && std::memcmp(&plain, &fast, sizeof plain) == 0) return true;
  difference = "direction (" + HexDouble(a) + ", " + HexDouble(b) + ")\n  plain " +
               DescribeHit(plainFound, plain) + "\n  fast  " + DescribeHit(fastFound, fast);
  return false;
}

// The search both ways at once (as FullColourLuminance runs it) against two plain scans:
// both hits bit for bit when both scans find one, otherwise a failure that writes neither.
inline bool BothWaysAgree(double a, double b, std::string& difference) {
  BoundaryHit plain[2] = {{-7, -7, -7, -7, -7}, {-7, -7, -7, -7, -7}};
  const bool plainFound[2] = {FindBoundaryHitPlain(a, b, plain[0]),
                              FindBoundaryHitPlain(-a, -b, plain[1])};
  BoundaryHit fast[2] = {{-7, -7, -7, -7, -7}, {-7, -7, -7, -7, -7}};
  const bool fastFound = FindBoundaryHitsBothWays(a, b, std::sqrt(a * a + b * b), fast[0], fast[1]);
  const BoundaryHit untouched{-7, -7, -7, -7, -7};
  const bool expected = plainFound[0] && plainFound[1];
  bool same = fastFound == expected;
  for (int side = 0; side < 2; ++side) {
    same = same &&
           std::memcmp(&fast[side], expected ? &plain[side] : &untouched, sizeof untouched) == 0;
  }
  if (same) return true;
  difference = "both ways from (" + HexDouble(a) + ", " + HexDouble(b) + ")\n  plain " +
               DescribeHit(plainFound[0], plain[0]) + " / " + DescribeHit(plainFound[1], plain[1]) +
               "\n  fast  " + DescribeHit(fastFound, fast[0]) + " / " +
               DescribeHit(fastFound, fast[1]);
  return false;
}

}  // namespace xyzwsv::testing_support
