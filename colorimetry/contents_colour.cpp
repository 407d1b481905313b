#include "colorimetry/contents_colour.h"

#include <cmath>

#include "colorimetry/characterisation.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"

namespace xyzwsv {
namespace {

// 1 - W - S of an achromatic designation leaves a rounding residue (1 - 0.7 - 0.3 is 5.6e-17,
// not 0); a V this close to 0 is no full-colour content.
constexpr double kNoFullColour = 1e-12;

bool End(ContentsColour& colour, Outcome outcome, bool result) {
  colour.outcome = outcome;
  colour.message = OutcomeText(outcome);
  colour.ok = result;
  return result;
}

/*
 * Designation -> X, Y, Z: Characterise read backwards.
 *
 * Characterise reads a colour F as a mixture of the white E and the full colour B of its hue
 * (chromaticity ex, ey, the hue's boundary point; luminance yV), and measures
 *
 *     yS = (|F - E| / |B - E|) (ey / y) Y,   W = (Y - yS) / 100,   V = yS / yV,
 *     S = 1 - (W + V).
 *
 * So F is the white of luminance 100 W (X = Y = Z under E) plus the boundary colour of
 * luminance yS = V yV, whose X and Z follow from its chromaticity (X = x Y / y):
 *
 *     X = 100 W + V yV ex / ey,   Y = 100 W + V yV,   Z = 100 W + V yV (1 - ex - ey) / ey.
 *
 * Mixing adds tristimulus values, and in the chromaticity plane the mixture lies on the line
 * from E to B at |F - E| / |B - E| = (yS / ey) / (Y / y), which is the relation above: the
 * colour characterises back to the same W, S, V and hue. The boundary point and yV are those of
 * the forward direction (WavelengthChromaticity, FullColourLuminanceAt), taken once here.
 *
 * Above about 650 nm the table's points lie on x + y = 1 (the CIE z-bar is 0 there): their
 * z = 1 - x - y is 0 in decimals but may come out a unit of the last bit below it in doubles.
 * It is taken as 0, or a full colour there would get a Z of -1e-15 and be no colour at all.
 *
 * The red end: from 699 to 780 nm the CIE table's points lie on x + y = 1 practically on one
 * point, the end of the purple line. Every designation with lambda there comes back as that
 * colour, and Characterise names its hue with the wavelength it meets first there (usually
 * not the one given); X, Y, Z, W, S and V agree, the wavelength does not.
 */
bool FromDesignation(double lambda, ContentsColour& colour) {
  const double W = colour.W;
  const double V = colour.V;
  if (std::isnan(lambda) || std::isnan(W) || std::isnan(colour.S) || std::isnan(V)) {
    return End(colour, Outcome::kMissingValue, false);
  }
  colour.lambda = lambda;
  const double white = 100 * W;
  if (lambda == 0) {
    if (!(std::fabs(V) <= kNoFullColour)) return End(colour, Outcome::kNoHueForFullColour, false);
    colour.X = white;
    colour.Y = white;
    colour.Z = white;
  } else {
    double ex = 0;
    double ey = 0;
    if (!WavelengthChromaticity(lambda, ex, ey)) {
      return End(colour, Outcome::kWavelengthOutsideTable, false);
    }
    // FullColourLuminanceAt(lambda), from the point already found.
    const double yV = FullColourLuminance(ex - kWhiteE, ey - kWhiteE, nullptr, nullptr);
    if (!(yV > 0)) return End(colour, Outcome::kNoIntersection, false);
    colour.edgeX = ex;
    colour.edgeY = ey;
    colour.yV = yV;
    const double yS = V * yV;
    colour.X = white + yS * (ex / ey);
    colour.Y = white + yS;
    colour.Z = white + yS * (std::fmax(0.0, (1 - ex) - ey) / ey);
  }
  if (!std::isfinite(colour.X) || !std::isfinite(colour.Y) || !std::isfinite(colour.Z)) {
    return End(colour, Outcome::kNotComputable, false);
  }
  if (colour.X < 0 || colour.Y < 0 || colour.Z < 0) {
    return End(colour, Outcome::kInvalidInput, false);
  }
  return End(colour,
             OutsideObjectColourRange(colour.W, colour.S) ? Outcome::kOutsideObjectColours
                                                          : Outcome::kNone,
             true);
}

}  // namespace

bool ColourFromContents(double lambda, double W, double S, ContentsColour& colour) {
  colour = ContentsColour{};
  colour.W = W;
  colour.S = S;
  colour.V = 1 - (W + S);
  return FromDesignation(lambda, colour);
}

bool ColourFromWhiteAndFullColour(double lambda, double W, double V, ContentsColour& colour) {
  colour = ContentsColour{};
  colour.W = W;
  colour.V = V;
  colour.S = 1 - (W + V);
  return FromDesignation(lambda, colour);
}

}  // namespace xyzwsv
