#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "uncertainty/spectrum_covariance.h"

namespace xyzwsv {

/*
 * spectrum --u FILE: the uncertainty components of measured spectra, one line each, after a
 * header line `name,kind,u,correlation` (separated by commas, or by semicolons with decimal
 * commas; blank lines and lines starting with # are skipped):
 *
 *   name       free text, for the messages
 *   kind       additive (u in the values' unit), multiplicative (u relative to each value,
 *              a number such as 0.01 or a percentage such as 1 %) or shift (a shift of the
 *              whole wavelength scale, u in nm)
 *   u          a number >= 0, or column:NAME, one u per wavelength from the spectrum file's
 *              column NAME (that column is then no spectrum)
 *   correlation  uncorrelated (noise), full (one error common to every sample), fourier N
 *              (N harmonics over the range, amplitudes falling as 1/n) or exponential L
 *              (exp(-|l1 - l2| / L), L in nm); empty for a shift
 *
 * The file is read strictly: a line that is not exactly this is refused, with its line number
 * and what was expected (German).
 */
struct SpectrumUncertaintyFile {
  std::vector<SpectrumErrorComponent> components;
  // Per component, the spectrum file's column holding its u (empty: u is a number).
  std::vector<std::string> columnNames;
};

// Why the components give a spectrum no covariance (German).
std::string_view SpectrumCovarianceErrorText(SpectrumCovarianceError error);

// False with a German message naming the line and what is wrong.
bool ReadSpectrumUncertaintyFile(std::istream& in, SpectrumUncertaintyFile& file,
                                 std::string& error);

}  // namespace xyzwsv
