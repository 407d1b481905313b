#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xyzwsv {

// A measured spectrum as an SVG picture (UTF-8): its values over wavelength as read from the
// file (before any interpolation), a line through the samples and a dot at each, on axes
// that always show at least 380 to 780 nm and the value 0. `name` is the spectrum's name
// from the file (user text: escaped, control characters replaced, shortened to 80
// characters); `valueAxis` names the values ("Remissionsgrad", ...). Non-finite values
// are left out of the line.
std::string SpectrumPlotSvg(std::string_view name, const double* nm, const double* values,
                            std::size_t count, std::string_view valueAxis);

}  // namespace xyzwsv
