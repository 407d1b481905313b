/*
 * Maps each band of a sensor to a band of the input, either by wavelength or by the numbers the
 * user gave. Both ways rest on SameBand: it finds the match in the first case and can veto the
 * user's choice in the second. The first band that fails ends the search with a message.
 */
#include "scene/band_choice.h"

#include <cmath>

#include "batch/band_wavelength.h"
#include "text/integer_text.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

// An unknown wavelength never matches.
bool SameBand(double sensorNm, const std::optional<double>& nm) {
  return nm && IsSensorBand(*nm, sensorNm);
}

std::string Nm(double nm) {
  return FormatFixed(nm, nm == std::floor(nm) ? 0 : 1) + " nm";
}

}  // namespace

bool ChooseSensorBands(const SensorTable& sensor,
                       std::span<const std::optional<double>> wavelengths,
                       std::span<const int> numbers, std::vector<int>& chosen, std::string& error) {
  chosen.clear();
  const int count = static_cast<int>(wavelengths.size());
  for (int b = 0; b < sensor.bandCount; ++b) {
    const double nm = sensor.bandNm[b];
    int found = -1;
    if (!numbers.empty()) {
      // There must be a number, at least 1, for each sensor band; only the upper end is checked
      // here, before found is used as an index.
      found = numbers[b] - 1;
      if (found >= count) {
        error = "--bands nennt Band " + IntegerText(numbers[b]) + ", die Eingabe hat " +
                IntegerText(count) + " Bänder.";
        return false;
      }
      // A band of unknown wavelength is accepted on the user's word; only a known one can
      // contradict it.
      if (wavelengths[found] && !SameBand(nm, wavelengths[found])) {
        error = "Band " + IntegerText(numbers[b]) + " liegt bei " + Nm(*wavelengths[found]) +
                ", Band " + IntegerText(b + 1) + " von " + sensor.name + " bei " + Nm(nm) + ".";
        return false;
      }
    } else {
      // The first match wins when several input bands fit.
      for (int i = 0; i < count && found < 0; ++i) {
        if (SameBand(nm, wavelengths[i])) found = i;
      }
      if (found < 0) {
        error = std::string("Kein Band der Eingabe liegt bei ") + Nm(nm) + " (Band " +
                IntegerText(b + 1) + " von " + sensor.name +
                "); ohne Wellenlängen in den Bandnamen wählt --bands 1,2,... die Bänder.";
        return false;
      }
    }
    chosen.push_back(found);
  }
  return true;
}

}  // namespace xyzwsv
