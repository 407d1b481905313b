#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "colorimetry/outcome.h"

namespace xyzwsv {

// The description of one colour after Zarev, filled by Characterise.
struct Characterisation {
  std::int64_t ok = 0;               // 1 when a result was produced; Characterise's result
  Outcome outcome = Outcome::kNone;  // how it ended: a result, a note or a failure
  std::string_view message;          // the outcome's text (OutcomeText), static storage
  double x = 0;                      // chromaticity
  double y = 0;
  double lambda = 0;        // dominant wavelength in nm; for purples minus the complementary one
  std::int64_t purple = 0;  // 1 when the hue ray meets the purple line
  double edgeX = 0;         // boundary point of the hue (Randpunkt)
  double edgeY = 0;

  // The boundary point of the opposite hue, on the ray from F through E (Gegenpunkt).
  double oppositeX = 0;
  double oppositeY = 0;
  double oppositeLambda = 0;        // its wavelength in nm; 0 on the purple line
  std::int64_t oppositePurple = 0;  // 1 when it lies on the purple line
  // The boundary segments the two points lie on (BoundaryHit::segment): the pieces of the
  // boundary whose geometry the sensitivities of the hue's results follow.
  std::int64_t edgeSegment = 0;
  std::int64_t oppositeSegment = 0;

  double Y = 0;   // input Y, unchanged
  double yS = 0;  // luminance of the boundary-colour share
  double yV = 0;  // luminance of the hue's full colour; -1 after a failed search
  double W = 0;   // white content
  double S = 0;   // black content
  double V = 0;   // full-colour content
  double pe = 0;  // excitation purity |F - E| / |R - E|; 0 when achromatic or failed
  double pc = 0;  // colorimetric purity pe * y(R) / y(F); 0 when achromatic or failed

  // Water colour (forel_ule.h): the hue angle around E in degrees, [0, 360), and its
  // Forel-Ule class 1 .. 21. NaN and 0 when achromatic or failed; fu is 0 as well for a hue
  // above 232 degrees and for a light source, which is no water colour. For sensor-band
  // colours, alpha is the corrected angle (sensor_route.h).
  double alpha = std::numeric_limits<double>::quiet_NaN();
  std::int64_t fu = 0;

  // True for the tristimulus values of a light source (an emission spectrum), see
  // IsLightSource.
  bool lightSource = false;
};

// Whether W or S came out below zero (beyond rounding): the colour lies outside the range of
// object colours, which Outcome::kOutsideObjectColours notes.
inline bool OutsideObjectColourRange(double W, double S) {
  return W < -0.0005 || S < -0.0005;
}

// Whether the record has a hue: a result that is not achromatic. Only then do the dominant
// wavelength, the boundary points, the hue angle and (for object colours) yV mean something.
inline bool HasHue(const Characterisation& rec) {
  return rec.ok != 0 && rec.outcome != Outcome::kAchromatic;
}

// Whether rec describes a light source (MarkAsLightSource): it has no full colour or white
// to compare with, so yS, yV, W, S and V are NaN and Zarev's designation is left out; it is
// no water colour either, so fu is 0 (its hue angle alpha stays).
inline bool IsLightSource(const Characterisation& rec) {
  return rec.lightSource;
}

// Characterises X, Y, Z (white point E = (1/3, 1/3), the CIE 1931 2-degree observer, Y of the
// ideal white = 100) into rec, which is
// reset completely first. True when a result was produced (possibly with a note:
// kAchromatic, kOutsideObjectColours), false with the failure in outcome. A result is
// produced only when every number of it is finite: otherwise false with kNotComputable, the
// numbers left as they came out. Never throws, never allocates.
bool Characterise(double X, double Y, double Z, Characterisation& rec);

struct ColourReference;
// The same against another observer and white point (colour_reference.h): X, Y, Z relative to
// that white (its Y = 100), rays from its chromaticity, the observer's boundary. With
// DefaultColourReference() the very computation above, bit for bit. The hue angle and the
// Forel-Ule class are computed only for the default reference (alpha NaN, fu 0 otherwise).
bool Characterise(double X, double Y, double Z, const ColourReference& ref, Characterisation& rec);

// Characterise for X, Y, Z computed from measurements that were all finite (a spectrum's
// values, a sensor's band reflectances): an infinity or a NaN among them is then no missing
// value but a sum that overflowed on the way (reflectances of 1e308), and the record says
// Outcome::kNotComputable (ok 0) instead of whichever failure such numbers would run into.
bool CharacteriseComputed(double X, double Y, double Z, const ColourReference& ref,
                          Characterisation& rec);
bool CharacteriseComputed(double X, double Y, double Z, Characterisation& rec);

}  // namespace xyzwsv
