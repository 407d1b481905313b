#pragma once

namespace xyzwsv {

// The tables of the Forel-Ule water-colour method, embedded from colorimetry/data/forel-ule/
// (see its README for the papers and how every number was checked).

inline constexpr int kForelUleClassCount = 21;
inline constexpr int kMaxSensorBands = 16;

// One class of the 2013 scale: its hue-angle limits in degrees (FU k when lower < alpha <=
// upper) and the tristimulus values of its colour.
struct ForelUleScaleEntry {
  double lowerDeg;
  double upperDeg;
  double xyz[3];
};

// Index k - 1 holds FU k; each class's upper limit is the next class's lower one.
extern const ForelUleScaleEntry kForelUleScale[kForelUleClassCount];

// A sensor of the sensor route: its bands in band order (centre wavelengths in nm), the X, Y,
// Z weight of each band, and the coefficients a5, a4, a3, a2, a1, a0 of its hue correction.
struct SensorTable {
  const char* name;  // the `sensor` column of the tables, e.g. "MSI_20m"
  int bandCount;
  double bandNm[kMaxSensorBands];
  double weights[kMaxSensorBands][3];
  double correction[6];
};

extern const SensorTable kSensorTables[];
extern const int kSensorTableCount;

}  // namespace xyzwsv
