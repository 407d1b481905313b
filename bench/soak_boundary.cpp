// The fast boundary search against the plain scan, bit for bit: the result and every byte
// of the hit record (a failed search must leave it untouched in both). Directions come from
// families that probe the search where it could go wrong: any angle at any length, rays
// along and just beyond every segment, rays through the vertices nudged by a few ulps, the
// red-end bundle and both ends of the purple line, and components at the edges of the range.
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "bench/soak.h"
#include "colorimetry/boundary_hit.h"
#include "colorimetry/boundary_hit_plain.h"
#include "colorimetry/boundary_segments.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"

namespace xyzwsv::soak {
namespace {

double Nudge(double v, int ulps) {
  const double toward = ulps < 0 ? -INFINITY : INFINITY;
  for (int k = 0; k < std::abs(ulps); ++k) v = std::nextafter(v, toward);
  return v;
}

// Direction from E toward the point at position t of segment i, with the search's own
// segment arithmetic (segment 400 is the purple line back to 380 nm).
void TowardSegmentPoint(int i, double t, double& a, double& b) {
  const int n = i < kBoundarySegmentCount - 1 ? i + 1 : 0;
  a = (LocusX[n] - LocusX[i]) * t + LocusX[i] - kWhiteE;
  b = (LocusY[n] - LocusY[i]) * t + LocusY[i] - kWhiteE;
}

double SpecialComponent(CaseRandom& random) {
  static const double kSpecial[] = {0.0,
                                    std::numeric_limits<double>::denorm_min(),
                                    1e-310,
                                    std::numeric_limits<double>::min(),
                                    1e-160,
                                    1e-13,
                                    1e-12,
                                    Nudge(1e-12, -1),
                                    Nudge(1e-12, 1),
                                    7.0710678118654757e-13,
                                    0.5,
                                    1.0,
                                    1.3407807929942596e154,
                                    1.3407807929942597e154,
                                    1e200,
                                    std::numeric_limits<double>::max(),
                                    INFINITY,
                                    std::numeric_limits<double>::quiet_NaN()};
  const double value = kSpecial[random.Below(std::size(kSpecial))];
  return random.Below(2) ? -value : value;
}

void DrawDirection(CaseRandom& random, double& a, double& b) {
  const int segment = static_cast<int>(random.Below(kBoundarySegmentCount));
  switch (random.Below(8)) {
    case 0:
    case 1: {  // any angle, length 1e-14 .. 1e3
      const double phi = (random.Unit() * 2 - 1) * std::numbers::pi;
      const double length = std::pow(10.0, random.Unit() * 17 - 14);
      a = length * std::cos(phi);
      b = length * std::sin(phi);
      return;
    }
    case 2:  // along a segment
      TowardSegmentPoint(segment, random.Unit(), a, b);
      return;
    case 3: {  // just beyond either end of a segment
      const double t = (random.Unit() * 2 - 1) * 3e-12;
      TowardSegmentPoint(segment, random.Below(2) ? t : 1 + t, a, b);
      return;
    }
    case 4: {  // through a vertex, nudged, at a natural, tiny or huge length
      static constexpr double kScales[] = {1.0, 1e-11, 1e-12 / 0.3, 1e150, 3e153};
      const int i = static_cast<int>(random.Below(kLocusPointCount));
      const double scale = kScales[random.Below(std::size(kScales))];
      a = Nudge((LocusX[i] - kWhiteE) * scale, static_cast<int>(random.Below(9)) - 4);
      b = Nudge((LocusY[i] - kWhiteE) * scale, static_cast<int>(random.Below(9)) - 4);
      return;
    }
    case 5: {  // the red-end bundle (699..780 nm) and both ends of the purple line
      const int i = 699 - kLocusFirstNm + static_cast<int>(random.Below(81));
      const int which = static_cast<int>(random.Below(3));
      const double t = (random.Unit() * 2 - 1) * 2e-9;
      if (which == 0) TowardSegmentPoint(i, random.Unit(), a, b);
      if (which == 1)
        TowardSegmentPoint(kBoundarySegmentCount - 1, random.Below(2) ? t : 1 + t, a, b);
      if (which == 2) TowardSegmentPoint(0, t, a, b);
      return;
    }
    case 6:  // components at the edges of the double range
      a = SpecialComponent(random);
      b = SpecialComponent(random);
      return;
    default: {  // any bit patterns
      const std::uint64_t bits[] = {random.Next(), random.Next()};
      std::memcpy(&a, &bits[0], sizeof a);
      std::memcpy(&b, &bits[1], sizeof b);
      return;
    }
  }
}

std::string Describe(bool found, const BoundaryHit& h) {
  if (!found) return "no hit";
  return "wavelength " + HexDouble(h.wavelength) + " x " + HexDouble(h.x) + " y " + HexDouble(h.y) +
         " distance " + HexDouble(h.distance) + " purple " + std::to_string(h.onPurpleLine);
}

}  // namespace

bool CheckBoundaryCase(std::uint64_t index, std::string& failure) {
  CaseRandom random = RandomForCase(3, index);
  double a = 0, b = 0;
  DrawDirection(random, a, b);
  // A pattern no search writes, so an unwanted write shows up too.
  BoundaryHit plain{-7, -7, -7, -7, -7};
  BoundaryHit fast{-7, -7, -7, -7, -7};
  const bool plainFound = FindBoundaryHitPlain(a, b, plain);
  const bool fastFound = FindBoundaryHit(a, b, fast);
  if (plainFound == fastFound && std::memcmp(&plain, &fast, sizeof plain) == 0) return true;
  failure = "direction (" + HexDouble(a) + ", " + HexDouble(b) + "): plain " +
            Describe(plainFound, plain) + "; fast " + Describe(fastFound, fast);
  return false;
}

}  // namespace xyzwsv::soak
