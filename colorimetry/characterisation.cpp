#include "characterisation.h"

#include <cmath>
#include <limits>

#include "boundary_segments.h"
#include "colour_reference.h"
#include "forel_ule.h"
#include "full_colour_luminance.h"
#include "purity.h"

// Every build of the engine (command line, window, Python, WebAssembly) must evaluate the
// floating-point expressions as written; a compiler told to reorder them defines this.
#if defined(__FAST_MATH__)
#error "The engine's results are exact to the last digit: build without reordering maths."
#endif

namespace xyzwsv {

namespace {

// Ends the computation with an outcome: its code and its text, which lives in the table.
bool End(Characterisation& rec, Outcome outcome, bool result) {
  rec.outcome = outcome;
  rec.message = OutcomeText(outcome);
  rec.ok = result ? 1 : 0;
  return result;
}

// Whether every number of a result is finite. Extreme magnitudes can overflow on the way
// (s = X + Y + Z rounds x to 0 while Y / y is huge, a quotient of 5e-324 by itself
// underflows...): a record that holds an infinity or a NaN describes no colour and must not
// pass as a result.
bool AllNumbersFinite(const Characterisation& rec) {
  for (const double value :
       {rec.x, rec.y, rec.lambda, rec.edgeX, rec.edgeY, rec.oppositeX, rec.oppositeY,
        rec.oppositeLambda, rec.yS, rec.yV, rec.W, rec.S, rec.V, rec.pe, rec.pc}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// The end of a computation that produced numbers: a result only when they are all finite.
// A record that is no result has no hue angle and no water-colour class either.
bool Conclude(Characterisation& rec, Outcome outcome) {
  if (!AllNumbersFinite(rec)) {
    rec.alpha = std::numeric_limits<double>::quiet_NaN();
    rec.fu = 0;
    return End(rec, Outcome::kNotComputable, false);
  }
  return End(rec, outcome, true);
}

/*
 * XYZ -> W, S, V after Zarev.
 *
 * The colour F = (x, y, Y) is read as a mixture of the white E and the boundary colour B of
 * its hue. By the centre-of-gravity rule the boundary colour's share of the luminance is
 *
 *     yS = (h / d) * (yB / y) * Y,   h = |F - E|, d = |B - E|,
 *
 * V measures yS in units of the full colour's luminance yV, W measures the remaining
 * luminance Y - yS in units of the ideal white (Y = 100), and S is what is left to 1.
 * For purples B lies on the purple line, which has no wavelength; lambda is then the
 * complementary wavelength (the opposite hue's boundary point), written negative.
 *
 * A colour within achromaticRadius of E (1e-9 for E itself) is achromatic. E is the white
 * point of `table` (the observer's boundary seen from it, boundary_segments.h),
 * (1/3, 1/3) by default. With another white point the construction is the same with that
 * point in E's place: the ideal white is Y = 100 at its chromaticity.
 *
 * The hue angle alpha = atan2(y - 1/3, x - 1/3) and its Forel-Ule class come from the same
 * ex, ey as the boundary search (forel_ule.cpp); an achromatic colour has neither, and they
 * are computed only when `waterColourScale` says that E is (1/3, 1/3) with the 1931 observer,
 * the reference the Forel-Ule scale is defined on.
 *
 * Comparisons with NaN are false and let the computation go on on purpose: a NaN input
 * passes the range tests and ends in the no-intersection failure, because both boundary
 * searches reject a NaN direction. Finite inputs of extreme magnitude can still overflow
 * or lose every digit on the way (0, 5e-324, 1 gives x = 0, y = 5e-324 and an infinite
 * luminance share); such a record holds infinities or NaN and is no result: it ends with
 * Outcome::kNotComputable.
 */
bool CharacteriseOn(const BoundarySegments& table, bool waterColourScale, double achromaticRadius,
                    double X, double Y, double Z, Characterisation& rec) {
  rec = Characterisation{};

  if (X < 0 || Y < 0 || Z < 0) return End(rec, Outcome::kInvalidInput, false);
  const double s = (X + Y) + Z;
  if (s <= 0) return End(rec, Outcome::kInvalidInput, false);

  const double x = X / s;
  const double y = Y / s;
  rec.x = x;
  rec.y = y;
  rec.Y = Y;

  const double ex = x - table.whiteX;
  const double ey = y - table.whiteY;
  const double h = std::sqrt(ex * ex + ey * ey);
  if (h < achromaticRadius) {
    rec.yS = 0;
    rec.yV = 0;
    rec.V = 0;
    rec.W = Y / 100;
    rec.S = 1 - rec.W;
    return Conclude(rec, Outcome::kAchromatic);
  }
  if (y <= 0) return End(rec, Outcome::kZeroY, false);

  BoundaryHit hit1{};
  BoundaryHit hit2{};
  const double yV = FullColourLuminance(table, ex, ey, h, &hit1, &hit2);
  rec.yV = yV;
  if (yV <= 0) return End(rec, Outcome::kNoIntersection, false);

  rec.purple = hit1.onPurpleLine;
  rec.lambda = hit1.onPurpleLine != 0 ? -hit2.wavelength : hit1.wavelength;
  rec.edgeX = hit1.x;
  rec.edgeY = hit1.y;
  rec.oppositeX = hit2.x;
  rec.oppositeY = hit2.y;
  rec.oppositeLambda = hit2.wavelength;
  rec.oppositePurple = hit2.onPurpleLine;
  rec.edgeSegment = hit1.segment;
  rec.oppositeSegment = hit2.segment;

  const double pe = ExcitationPurity(h, hit1.distance);
  const double luminanceOfEdgeShare = (hit1.y / y) * Y;
  const double yS = pe * luminanceOfEdgeShare;
  rec.yS = yS;
  rec.W = (Y - yS) / 100;
  rec.V = yS / yV;
  rec.S = 1 - (rec.W + rec.V);
  rec.pe = pe;
  rec.pc = ColorimetricPurity(pe, hit1.y, y);
  if (waterColourScale) {
    rec.alpha = HueAngleDegrees(ex, ey);
    rec.fu = ForelUleClass(rec.alpha);
  }

  return Conclude(rec, OutsideObjectColourRange(rec.W, rec.S) ? Outcome::kOutsideObjectColours
                                                              : Outcome::kNone);
}

}  // namespace

bool Characterise(double X, double Y, double Z, Characterisation& rec) {
  return CharacteriseOn(BoundarySegmentTable, true, 1e-9, X, Y, Z, rec);
}

bool Characterise(double X, double Y, double Z, const ColourReference& ref, Characterisation& rec) {
  return CharacteriseOn(*ref.boundary, IsDefaultColourReference(ref), ref.achromaticRadius, X, Y, Z,
                        rec);
}

bool CharacteriseComputed(double X, double Y, double Z, const ColourReference& ref,
                          Characterisation& rec) {
  if (std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z))
    return Characterise(X, Y, Z, ref, rec);
  rec = Characterisation{};
  rec.Y = Y;
  return End(rec, Outcome::kNotComputable, false);
}

bool CharacteriseComputed(double X, double Y, double Z, Characterisation& rec) {
  return CharacteriseComputed(X, Y, Z, DefaultColourReference(), rec);
}

}  // namespace xyzwsv
