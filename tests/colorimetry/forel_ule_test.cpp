// Water colour: the hue angle around E, the Forel-Ule classes and the sensor route, held
// against the published worked examples and the scale's own colours and limits.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/forel_ule.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/light_source.h"
#include "colorimetry/sensor_route.h"
#include "colorimetry/white_point.h"
#include "forel_ule_worked_examples.h"

namespace xyzwsv {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

double Number(std::string_view text) {
  double value = kNaN;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(result.ec == std::errc{} && result.ptr == text.data() + text.size()) << text;
  return value;
}

// The published cases reproduce to 0.0052 degrees with these tables and E at exactly 1/3; the
// processor that published them used 0 for MODIS's Z weight at 667 nm and 0.333333 for E, so
// 0.01 degrees is the agreement to expect, not a looser one.
TEST(ForelUleWorkedExamples, ReproduceTheCorrectedHueAngleAndTheClass) {
  std::vector<std::string_view> lines = Split(kForelUleWorkedExamplesCsv, '\n');
  ASSERT_EQ(lines.front(), "case,sensor,rrs,hue_corrected_deg,fu");
  int cases = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string_view> fields = Split(lines[i], ',');
    ASSERT_EQ(fields.size(), 5u) << lines[i];
    SCOPED_TRACE(std::string(fields[0]));
    std::vector<double> reflectances;
    for (const std::string_view text : Split(fields[2], ' ')) reflectances.push_back(Number(text));

    double xyz[3];
    ASSERT_EQ(SensorXyz(fields[1], reflectances, xyz), SensorError::kNone);
    Characterisation rec;
    ASSERT_TRUE(CharacteriseSensorColour(*FindSensorTable(fields[1]), xyz[0], xyz[1], xyz[2], rec))
        << rec.message;
    EXPECT_NEAR(rec.alpha, Number(fields[3]), 0.01);
    EXPECT_EQ(rec.fu, static_cast<std::int64_t>(Number(fields[4])));
    ++cases;
  }
  EXPECT_GT(cases, 0) << "no worked example read";
}

// Each colour of the scale falls in its own class, and every interior limit lies midway
// between the hue angles of the two colours it separates (the README's check of the
// transcriptions, to 0.0034 degrees): a typo in either table shows here.
TEST(ForelUleScale, EachColourFallsInItsOwnClassBetweenItsLimits) {
  double previousAlpha = kNaN;
  for (int k = 1; k <= kForelUleClassCount; ++k) {
    SCOPED_TRACE("FU" + std::to_string(k));
    const ForelUleScaleEntry& entry = kForelUleScale[k - 1];
    Characterisation rec;
    ASSERT_TRUE(Characterise(entry.xyz[0], entry.xyz[1], entry.xyz[2], rec)) << rec.message;
    EXPECT_EQ(rec.fu, k) << rec.alpha;
    if (k > 1) {
      EXPECT_NEAR(entry.upperDeg, (previousAlpha + rec.alpha) / 2, 0.0034);
      EXPECT_EQ(entry.upperDeg, kForelUleScale[k - 2].lowerDeg);
    }
    previousAlpha = rec.alpha;
  }
}

// Just above and just below every limit (1e-9 degrees, far finer than any published digit):
// FU k takes lower < alpha <= upper, FU21 everything down to 0, nothing above FU1 or below 0.
TEST(ForelUleClass, ChangesExactlyAtEveryLimit) {
  for (int k = 1; k <= kForelUleClassCount; ++k) {
    SCOPED_TRACE("FU" + std::to_string(k));
    const double upper = kForelUleScale[k - 1].upperDeg;
    const double lower = kForelUleScale[k - 1].lowerDeg;
    EXPECT_EQ(ForelUleClass(upper), k);
    EXPECT_EQ(ForelUleClass(upper - 1e-9), k);
    EXPECT_EQ(ForelUleClass(upper + 1e-9), k - 1);  // FU0 above FU1: no class
    EXPECT_EQ(ForelUleClass(lower + 1e-9), k);
    EXPECT_EQ(ForelUleClass(lower - 1e-9), k < kForelUleClassCount ? k + 1 : kForelUleClassCount);
  }
  const struct {
    double alpha;
    std::int64_t fu;
  } ends[] = {{0, 21},  {-1e-300, 0}, {-1053, 0},   {18.999, 21},
              {232, 1}, {232.001, 0}, {359.999, 0}, {kNaN, 0}};
  for (const auto& end : ends) EXPECT_EQ(ForelUleClass(end.alpha), end.fu) << end.alpha;
}

// The hue angle's own arithmetic (the same bits on every target) agrees with the long double
// arctangent to a few ulps, and each axis and diagonal is exact.
TEST(HueAngle, IsTheAngleAroundEInDegreesFromZeroToBelow360) {
  const struct {
    double ex, ey, alpha;
  } exact[] = {
      {1, 0, 0},    {1, 1, 45},   {0, 1, 90},  {-1, 1, 135}, {-1, 0, 180},   {-1, -1, 225},
      {0, -1, 270}, {1, -1, 315}, {0.2, 0, 0}, {0, 0, 0},    {1, -1e-300, 0}};  // a hair below +x
                                                                                // rounds to 360,
                                                                                // which is 0
  for (const auto& c : exact) {
    EXPECT_EQ(HueAngleDegrees(c.ex, c.ey), c.alpha) << c.ex << " " << c.ey;
  }
  EXPECT_TRUE(std::isnan(HueAngleDegrees(kNaN, 1)));

  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 200000; ++i) {
    const double ex = unit(random) * std::pow(10.0, -static_cast<int>(random() % 6));
    const double ey = unit(random) * std::pow(10.0, -static_cast<int>(random() % 6));
    long double reference = std::atan2(static_cast<long double>(ey), static_cast<long double>(ex)) *
                            (180.0L / 3.141592653589793238462643383279502884L);
    if (reference < 0) reference += 360;
    const double alpha = HueAngleDegrees(ex, ey);
    ASSERT_GE(alpha, 0);
    ASSERT_LT(alpha, 360);
    const double ulp =
        std::nextafter(static_cast<double>(reference), 1e9) - static_cast<double>(reference);
    EXPECT_LE(std::fabs(alpha - static_cast<double>(reference)), 4 * ulp) << ex << " " << ey;
  }
}

TEST(HueAngle, IsUndefinedForAchromaticAndFailedColours) {
  const struct {
    double X, Y, Z;
  } cases[] = {{50, 50, 50}, {1, 1, 1}, {-1, 5, 5}, {10, 0, 10}, {kNaN, 1, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    Characterisation rec;
    Characterise(c.X, c.Y, c.Z, rec);
    EXPECT_TRUE(std::isnan(rec.alpha)) << c.X << " " << c.Y << " " << c.Z;
    EXPECT_EQ(rec.fu, 0);
    // A sensor's correction leaves an undefined angle undefined.
    CharacteriseSensorColour(*FindSensorTable("OLCI"), c.X, c.Y, c.Z, rec);
    EXPECT_TRUE(std::isnan(rec.alpha));
    EXPECT_EQ(rec.fu, 0);
  }
  // A purple has a hue but no water colour, also after a sensor's correction, which sends it
  // below 0 degrees.
  Characterisation rec;
  ASSERT_TRUE(Characterise(40, 20, 60, rec));
  EXPECT_EQ(rec.alpha, 270);
  EXPECT_EQ(rec.fu, 0);
  ASSERT_TRUE(CharacteriseSensorColour(*FindSensorTable("MSI_10m"), 40, 25, 60, rec));
  EXPECT_LT(rec.alpha, 0);  // FU21 by the letter of "every angle below 19 degrees"
  EXPECT_EQ(rec.fu, 0);
}

TEST(HueAngle, UsesTheEnginesEAndChromaticity) {
  Characterisation rec;
  ASSERT_TRUE(Characterise(55.0609, 84.1342, 8.3757, rec));
  EXPECT_EQ(rec.alpha, HueAngleDegrees(rec.x - kWhiteE, rec.y - kWhiteE));
  EXPECT_NEAR(rec.alpha, std::atan2(rec.y - 1.0 / 3, rec.x - 1.0 / 3) * 180 / std::numbers::pi,
              1e-12);
  EXPECT_EQ(rec.fu, 10);
}

TEST(HueAngle, ALightSourceKeepsItsAngleButHasNoWaterColourClass) {
  // The Forel-Ule scale orders the colours of water: an LED of the same chromaticity as a
  // green lake keeps the lake's hue angle and purity, not its class. The outcome says so
  // (a code, which every way in reads); achromatic and failed records keep theirs.
  const struct {
    const char* what;
    double X, Y, Z;
    bool hasClassAsObjectColour;
    Outcome outcome;
  } cases[] = {
      {"green water", 55.0609, 84.1342, 8.3757, true, Outcome::kLightSource},
      {"red beyond the object colours", 60, 35, 0.5, true, Outcome::kLightSource},
      {"purple", 40, 20, 60, false, Outcome::kLightSource},
      {"achromatic", 100, 100, 100, false, Outcome::kAchromatic},
      {"invalid", -1, 5, 5, false, Outcome::kInvalidInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Characterisation object;
    Characterise(c.X, c.Y, c.Z, object);
    EXPECT_EQ(object.fu != 0, c.hasClassAsObjectColour);
    Characterisation light = object;
    MarkAsLightSource(light);
    EXPECT_EQ(light.outcome, c.outcome);
    EXPECT_EQ(light.message, OutcomeText(c.outcome));
    EXPECT_EQ(light.ok, object.ok);
    EXPECT_EQ(light.fu, 0);
    EXPECT_EQ(HasHue(light), HasHue(object));
    if (HasHue(object)) {
      EXPECT_EQ(light.alpha, object.alpha);
      EXPECT_EQ(light.lambda, object.lambda);
      EXPECT_EQ(light.pe, object.pe);
    }
  }
}

TEST(SensorRoute, RefusesUnknownSensorsAndWrongBandCounts) {
  const double fourBands[] = {0.01, 0.02, 0.01, 0.001};
  double xyz[3] = {-1, -1, -1};
  EXPECT_EQ(SensorXyz("Sentinel-2", fourBands, xyz), SensorError::kUnknownSensor);
  EXPECT_EQ(SensorXyz("msi_20m", fourBands, xyz), SensorError::kUnknownSensor);
  EXPECT_EQ(SensorXyz("MSI_10m", fourBands, xyz), SensorError::kWrongBandCount);
  EXPECT_EQ(SensorXyz("MSI_60m", fourBands, xyz), SensorError::kWrongBandCount);
  EXPECT_EQ(xyz[0], -1);  // untouched
  ASSERT_EQ(SensorXyz("MSI_20m", fourBands, xyz), SensorError::kNone);
  // 490, 560, 665, 705 nm weighted and summed in band order.
  EXPECT_EQ(xyz[1], ((23.122 * 0.01 + 65.702 * 0.02) + 16.808 * 0.01) + 0.192 * 0.001);
}

// The tables as embedded: bands in increasing wavelength, and the corrections as published
// (Delta(100 degrees) = a5 + ... + a0; one transcription of CZCS's gives about -1080).
TEST(SensorRoute, TablesHoldEveryBandInOrderAndThePublishedCorrections) {
  for (const char* name : {"MSI_10m", "MSI_20m", "MSI_60m", "OLCI", "OLI", "MODIS", "MODIS_500m",
                           "MERIS", "SeaWiFS", "CZCS"}) {
    EXPECT_NE(FindSensorTable(name), nullptr) << name;
  }
  for (int i = 0; i < kSensorTableCount; ++i) {
    const SensorTable& sensor = kSensorTables[i];
    SCOPED_TRACE(sensor.name);
    EXPECT_EQ(FindSensorTable(sensor.name), &sensor);
    for (int band = 1; band < sensor.bandCount; ++band) {
      EXPECT_LT(sensor.bandNm[band - 1], sensor.bandNm[band]);
    }
  }
  EXPECT_NEAR(CorrectedHueAngle(*FindSensorTable("CZCS"), 100) - 100, 19.8587, 1e-9);
  EXPECT_TRUE(std::isnan(CorrectedHueAngle(*FindSensorTable("MERIS"), kNaN)));
}

}  // namespace
}  // namespace xyzwsv
