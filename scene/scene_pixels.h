#pragma once

#include <cstddef>
#include <cstdint>

#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

// Where the results of a run of pixels go: the bands of the scene's output, one value per
// pixel each.
struct ScenePlanes {
  double* alpha;         // the sensor-corrected hue angle in degrees; NaN where undefined
  double* fu;            // the Forel-Ule class 1 .. 21, 0 for none
  double* lambda;        // the dominant wavelength in nm (purples negative); NaN where undefined
  double* message;       // the outcome code (colorimetry/outcome.h)
  std::uint8_t* fuByte;  // fu again, for the colour-table map
};

// The results of `count` pixels whose reflectances are bands[b][i] (b in the sensor's band
// order). A pixel with missing[i] != 0 (nodata, masked, NaN in a band) has no colour: code
// missing_value, fu 0, NaN. Every other pixel is what batch --sensor gives for its
// reflectances (CharacteriseSensorBands), bit for bit; alpha and lambda are NaN where the
// result table calls them undefined (no result, no hue), as in Python.
void CharacteriseScenePixels(const SensorTable& sensor, const double* const* bands,
                             const std::uint8_t* missing, std::size_t count, ScenePlanes out);

}  // namespace xyzwsv
