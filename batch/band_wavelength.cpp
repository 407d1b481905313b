/*
 * Lets the first digit run long enough to be a wavelength settle the answer alone, in range or
 * not; a separate test matches wavelengths by tolerance.
 */
#include "batch/band_wavelength.h"

#include <cmath>
#include <string>

#include "text/ascii_text.h"
#include "text/number_text.h"

namespace xyzwsv {

std::optional<double> BandNameWavelength(std::string_view name, bool decimalComma) {
  std::size_t start = 0;
  while (start < name.size()) {
    if (!IsAsciiDigit(name[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < name.size() && IsAsciiDigit(name[end])) ++end;
    // A shorter run is skipped whole: in "Oa02_412,5" the scan passes "02" and goes on at the
    // underscore.
    if (end - start < 3) {
      start = end;
      continue;
    }
    std::string number(name.substr(start, end - start));
    // The separator needs a digit after it, so "443." gives 443.
    const bool decimalPart = end + 1 < name.size() &&
                             (name[end] == '.' || (decimalComma && name[end] == ',')) &&
                             IsAsciiDigit(name[end + 1]);
    if (decimalPart) {
      std::size_t fractionEnd = end + 1;
      while (fractionEnd < name.size() && IsAsciiDigit(name[fractionEnd])) ++fractionEnd;
      // Always a point, whichever separator was found: "412,5" becomes "412.5".
      number += '.';
      number += name.substr(end + 1, fractionEnd - end - 1);
    }
    const std::optional<double> nm = ParseWholeReal(number);
    if (!nm || *nm < kNamedBandMinNm || *nm > kNamedBandMaxNm) return std::nullopt;
    return nm;
  }
  return std::nullopt;
}

bool IsSensorBand(double nm, double bandNm) {
  return std::fabs(nm - bandNm) <= kBandToleranceNm;
}

}  // namespace xyzwsv
