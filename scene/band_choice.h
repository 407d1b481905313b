#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

// The wavelength in nm a band's name gives ("Rrs_443", "Oa02_412.5", "B8A_865"): its first
// number of three or more digits with an optional decimal part, as batch --sensor reads a
// header; nothing when it has none.
std::optional<double> WavelengthOfLabel(std::string_view label);

// Which of the raster's bands hold the sensor's bands, 0-based, in the sensor's band order:
// for each sensor band the raster band whose wavelength (nothing: unknown) lies within 1 nm
// of it. With `numbers` (--bands, 1-based) those bands, refused when a band's known
// wavelength is not the sensor band's. False with a German message.
bool ChooseSensorBands(const SensorTable& sensor,
                       std::span<const std::optional<double>> wavelengths,
                       std::span<const int> numbers, std::vector<int>& chosen, std::string& error);

}  // namespace xyzwsv
