#include "colorimetry/sensor_route.h"

#include <cmath>

#include "colorimetry/forel_ule.h"

namespace xyzwsv {

const SensorTable* FindSensorTable(std::string_view name) {
  for (int i = 0; i < kSensorTableCount; ++i) {
    if (name == kSensorTables[i].name) return &kSensorTables[i];
  }
  return nullptr;
}

std::string SensorNameList() {
  std::string names;
  for (int i = 0; i < kSensorTableCount; ++i) {
    if (i > 0) names += ", ";
    names += kSensorTables[i].name;
  }
  return names;
}

/*
 * Tristimulus values of a sensor's bands (Van der Woerd & Wernand 2015, 2018).
 *
 *     X = sum_i wx_i R_i,   Y = sum_i wy_i R_i,   Z = sum_i wz_i R_i
 *
 * over the bands in band order, R_i the remote-sensing reflectance of band i. The weights are
 * the CIE 1931 colour-matching functions integrated over 400 .. 710 nm (trapezium rule) with the
 * reflectance taken as linear between neighbouring band centres, so each band stands for the
 * spectrum around it. A factor common to every band cancels in x, y and the hue angle; band-
 * dependent quantities such as radiances must be converted to reflectances first. The sums run
 * in band order, so every target adds in the same order and gets the same bits.
 */
void SensorXyz(const SensorTable& sensor, const double* reflectances, double xyz[3]) {
  double sums[3] = {0, 0, 0};
  for (int band = 0; band < sensor.bandCount; ++band) {
    for (int c = 0; c < 3; ++c) sums[c] = sums[c] + sensor.weights[band][c] * reflectances[band];
  }
  for (int c = 0; c < 3; ++c) xyz[c] = sums[c];
}

SensorError SensorXyz(std::string_view sensorName, std::span<const double> reflectances,
                      double xyz[3]) {
  const SensorTable* sensor = FindSensorTable(sensorName);
  if (sensor == nullptr) return SensorError::kUnknownSensor;
  if (reflectances.size() != static_cast<std::size_t>(sensor->bandCount)) {
    return SensorError::kWrongBandCount;
  }
  SensorXyz(*sensor, reflectances.data(), xyz);
  return SensorError::kNone;
}

/*
 * The sensor's hue correction (Van der Woerd & Wernand 2015, 2018).
 *
 * A few broad bands sample the spectrum coarsely, so the hue angle of their X, Y, Z departs
 * from that of the full spectrum by an amount that depends mainly on the hue itself. The
 * papers fit that departure over water spectra by a polynomial of
 * degree five in a = alpha / 100:
 *
 *     alpha_c = alpha + Delta(a),
 *     Delta(a) = a5 a^5 + a4 a^4 + a3 a^3 + a2 a^2 + a1 a + a0,
 *
 * evaluated in Horner form. The fit covers the hues of natural waters; alpha_c is not wrapped into
 * [0, 360), so a hue far outside that range shows as such (a purple pixel may come out near
 * -1000 degrees), and it gets its class by the usual rule, which has none for angles below 0
 * or above 232 degrees (forel_ule.cpp). A full spectrum taken through the CIE
 * functions needs no correction.
 */
double CorrectedHueAngle(const SensorTable& sensor, double alphaDeg) {
  const double a = alphaDeg / 100;
  double delta = 0;
  for (const double coefficient : sensor.correction) delta = delta * a + coefficient;
  return alphaDeg + delta;
}

namespace {

// The sensor's hue angle in place of the one of its X, Y, Z, and its class.
void CorrectHue(const SensorTable& sensor, Characterisation& rec) {
  if (!std::isnan(rec.alpha)) {
    rec.alpha = CorrectedHueAngle(sensor, rec.alpha);
    rec.fu = ForelUleClass(rec.alpha);
  }
}

}  // namespace

bool CharacteriseSensorColour(const SensorTable& sensor, double X, double Y, double Z,
                              Characterisation& rec) {
  const bool ok = Characterise(X, Y, Z, rec);
  CorrectHue(sensor, rec);
  return ok;
}

bool CharacteriseSensorBands(const SensorTable& sensor, const double* reflectances, double xyz[3],
                             Characterisation& rec) {
  SensorXyz(sensor, reflectances, xyz);
  const bool ok = CharacteriseComputed(xyz[0], xyz[1], xyz[2], rec);
  CorrectHue(sensor, rec);
  return ok;
}

}  // namespace xyzwsv
