#pragma once

#include <optional>
#include <string_view>

namespace xyzwsv {

// Which satellite band a name stands for: the one rule for a batch --sensor header field
// ("Rrs_443"), a scene's band description, metadata or NetCDF variable name, and Python's band
// labels, so that a file names its bands alike on every way in.

// Band wavelengths that names give, in nm: from the ultraviolet to the end of the silicon
// detectors' near infrared, where every band of an optical water-colour sensor lies. Numbers
// outside are something else (a station "St_001", a year "2023") or a short-wave infrared
// band, which no water colour needs.
inline constexpr double kNamedBandMinNm = 300;
inline constexpr double kNamedBandMaxNm = 1100;

// The wavelength in nm a band's name gives: its first run of three or more digits, with a
// decimal part after a point ("Oa02_412.5"), or after a comma with decimalComma ("Oa02_412,5",
// as in tables not split at commas), when that number lies from kNamedBandMinNm to
// kNamedBandMaxNm; nothing otherwise ("B02", "band 1", "St_001"). Only the first such number
// counts: "2023_Rrs_443" names no band.
std::optional<double> BandNameWavelength(std::string_view name, bool decimalComma = true);

// Whether a wavelength is the sensor band at bandNm: within 1 nm of its centre, which no two
// bands of a sensor share (neighbours lie 7.5 nm or more apart) while the centres that files
// give ("Rrs_443" for 442.5 nm, "Rrs_709" for 708.75) lie within it.
inline constexpr double kBandToleranceNm = 1;
bool IsSensorBand(double nm, double bandNm);

}  // namespace xyzwsv
