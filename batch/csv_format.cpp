/*
 * Sets the separator and decimal point of a CSV style and appends single reals in the chosen
 * format.
 */
#include "batch/csv_format.h"

#include <cmath>

#include "text/number_text.h"
#include "text/shortest_number.h"

namespace xyzwsv {

bool ParseCsvStyle(std::string_view word, CsvFormat& format) {
  if (word == "de") {
    format.separator = ';';
    format.decimalPoint = ',';
  } else if (word == "en") {
    format.separator = ',';
    format.decimalPoint = '.';
  } else {
    return false;
  }
  return true;
}

void AppendCsvNumber(std::string& out, double value, const CsvFormat& format) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  const std::size_t start = out.size();
  // Infinities take this branch whatever `digits` says, so FormatFixed receives finite values
  // only.
  if (format.digits < 0 || std::isinf(value)) {
    char number[kShortestNumberRoom];
    out.append(number, WriteShortestNumber(number, value));
  } else {
    out += FormatFixed(value, format.digits);  // correctly rounded, in the WebAssembly too
  }
  if (format.decimalPoint != '.') {
    // Starts at this number's first character, leaving earlier text in `out` untouched: 0.5 with
    // two digits becomes "0,50".
    for (std::size_t i = start; i < out.size(); ++i) {
      if (out[i] == '.') out[i] = format.decimalPoint;
    }
  }
}

}  // namespace xyzwsv
