/*
 * Turns band reflectances into the scene's output planes, pixel by pixel. A missing pixel gets
 * fixed values with no calculation; the others go through CharacteriseSensorBands, after which
 * Defined blanks alpha and lambda by the result table's rules. Those rules are looked up at
 * compile time, so the loop does no text comparison.
 */
#include "scene/scene_pixels.h"

#include <limits>
#include <string_view>

#include "colorimetry/characterisation.h"
#include "colorimetry/outcome.h"
#include "colorimetry/sensor_route.h"
#include "reports/result_fields.h"

namespace xyzwsv {
namespace {

constexpr unsigned UndefinedRule(std::string_view key) {
  for (const ResultField& field : kResultFields) {
    if (key == field.key) return field.undefined;
  }
  return kDefinedWhenOk;
}

// A field's value, or NaN where the result table calls it undefined.
double Defined(double value, unsigned rule, const Characterisation& rec) {
  // ok == 0 blanks the value under every rule. With kWhenNegative alone, -550 becomes NaN and 550
  // stays.
  const bool undefined = rec.ok == 0 || ((rule & kWithoutHue) && !HasHue(rec)) ||
                         ((rule & kWhenNegative) && value < 0);
  return undefined ? std::numeric_limits<double>::quiet_NaN() : value;
}

}  // namespace

void CharacteriseScenePixels(const SensorTable& sensor, const double* const* bands,
                             const std::uint8_t* missing, std::size_t count, ScenePlanes out) {
  static constexpr unsigned kAlphaRule = UndefinedRule("alpha");
  static constexpr unsigned kLambdaRule = UndefinedRule("lambda");
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  Characterisation rec;
  // Holds one pixel's values in band order; sensor.bandCount must not exceed this size.
  double reflectances[kMaxSensorBands];
  double xyz[3];
  for (std::size_t i = 0; i < count; ++i) {
    if (missing[i] != 0) {
      out.alpha[i] = kNaN;
      out.lambda[i] = kNaN;
      out.fu[i] = 0;
      out.fuByte[i] = 0;
      out.message[i] = static_cast<double>(Outcome::kMissingValue);
      continue;
    }
    for (int b = 0; b < sensor.bandCount; ++b) reflectances[b] = bands[b][i];
    CharacteriseSensorBands(sensor, reflectances, xyz, rec);
    out.alpha[i] = Defined(rec.alpha, kAlphaRule, rec);
    out.lambda[i] = Defined(rec.lambda, kLambdaRule, rec);
    out.fu[i] = static_cast<double>(rec.fu);
    // Classes end at 21, so the byte holds the same number as the double plane.
    out.fuByte[i] = static_cast<std::uint8_t>(rec.fu);
    out.message[i] = static_cast<double>(rec.outcome);
  }
}

}  // namespace xyzwsv
