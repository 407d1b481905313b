#include "colorimetry/light_source.h"

#include <limits>

namespace xyzwsv {

/*
 * A light source and Zarev's contents.
 *
 * W, S and V, and the luminances yS and yV behind them, measure an object colour against the
 * perfect white of the same illumination (Y = 100) and the full colour of its hue. A light
 * source has neither: its Y is scaled to 100 only to fix its size. So they are NaN, and the
 * note that W or S fell below zero (outside the object colours) goes too, since there is no
 * range of object colours to leave. What a light source keeps: x, y, its dominant (or
 * complementary) wavelength, the boundary point, the purities, the hue angle and the
 * Forel-Ule class. It has a hue exactly when Characterise found one (HasHue).
 */
void MarkAsLightSource(Characterisation& rec) {
  if (rec.ok == 0) return;
  if (rec.outcome == Outcome::kOutsideObjectColours) {
    rec.outcome = Outcome::kNone;
    rec.message = OutcomeText(Outcome::kNone);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  rec.yS = nan;
  rec.yV = nan;
  rec.W = nan;
  rec.S = nan;
  rec.V = nan;
  rec.lightSource = true;
}

}  // namespace xyzwsv
