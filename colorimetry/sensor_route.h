#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "colorimetry/characterisation.h"
#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

// The water-colour sensor route: tristimulus values from the band reflectances of a satellite
// sensor, and the sensor's correction of the hue angle (see sensor_route.cpp).

enum class SensorError {
  kNone,
  kUnknownSensor,   // no sensor of that name in the tables
  kWrongBandCount,  // not as many reflectances as the sensor has bands
};

// The sensor of that name (the `sensor` column of the tables, exact case), or nullptr.
const SensorTable* FindSensorTable(std::string_view name);
// "MSI_10m, MSI_20m, ...": every sensor's name in table order, for messages.
std::string SensorNameList();

// X, Y, Z of sensor.bandCount band reflectances in band order.
void SensorXyz(const SensorTable& sensor, const double* reflectances, double xyz[3]);
// The same by the sensor's name, checking the name and the number of reflectances.
SensorError SensorXyz(std::string_view sensorName, std::span<const double> reflectances,
                      double xyz[3]);

// The corrected hue angle alpha + Delta(alpha / 100) of the sensor; NaN stays NaN.
double CorrectedHueAngle(const SensorTable& sensor, double alphaDeg);

// Characterise for X, Y, Z that came from the sensor's bands: rec.alpha is the corrected hue
// angle and rec.fu its class; everything else is Characterise's. A NaN among X, Y, Z is a
// missing reflectance, passed on as Characterise takes it.
bool CharacteriseSensorColour(const SensorTable& sensor, double X, double Y, double Z,
                              Characterisation& rec);
// The colour of sensor.bandCount finite band reflectances: their X, Y, Z into xyz and
// CharacteriseSensorColour's record, or Outcome::kNotComputable when the sums overflow
// (CharacteriseComputed).
bool CharacteriseSensorBands(const SensorTable& sensor, const double* reflectances, double xyz[3],
                             Characterisation& rec);

}  // namespace xyzwsv
