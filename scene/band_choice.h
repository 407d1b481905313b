#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

// Which of the raster's bands hold the sensor's bands, 0-based, in the sensor's band order:
// for each sensor band the raster band whose wavelength (BandNameWavelength; nothing:
// unknown) is that band (IsSensorBand). With `numbers` (--bands, 1-based) those bands,
// refused when a band's known wavelength is not the sensor band's. False with a German message.
bool ChooseSensorBands(const SensorTable& sensor,
                       std::span<const std::optional<double>> wavelengths,
                       std::span<const int> numbers, std::vector<int>& chosen, std::string& error);

}  // namespace xyzwsv
