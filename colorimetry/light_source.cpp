#include "colorimetry/light_source.h"

#include <limits>

namespace xyzwsv {

/*
 * A light source, Zarev's contents and the Forel-Ule scale.
 *
 * W, S and V, and the luminances yS and yV behind them, measure an object colour against the
 * perfect white of the same illumination (Y = 100) and the full colour of its hue. A light
 * source has neither: its Y is scaled to 100 only to fix its size. So they are NaN, and the
 * note that W or S fell below zero (outside the object colours) goes too, since there is no
 * range of object colours to leave. The Forel-Ule scale orders the colours of water seen in
 * daylight; an LED's hue angle names no water colour, so fu is 0 (no class).
 *
 * What a light source keeps: x, y, its dominant (or complementary) wavelength, the boundary
 * point, the purities and the hue angle. It has a hue exactly when Characterise found one
 * (HasHue); such a result says Outcome::kLightSource, which names what was left out. An
 * achromatic light source keeps kAchromatic, since HasHue reads that code.
 */
void MarkAsLightSource(Characterisation& rec) {
  if (rec.ok == 0) return;
  if (rec.outcome != Outcome::kAchromatic) {
    rec.outcome = Outcome::kLightSource;
    rec.message = OutcomeText(Outcome::kLightSource);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  rec.yS = nan;
  rec.yV = nan;
  rec.W = nan;
  rec.S = nan;
  rec.V = nan;
  rec.fu = 0;
  rec.lightSource = true;
}

}  // namespace xyzwsv
