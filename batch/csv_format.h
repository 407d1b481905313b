#pragma once

#include <string>
#include <string_view>

namespace xyzwsv {

// How the batch and spectrum commands write their CSV: one home for the choices a user has,
// read by the one writer (batch_writer.h).
//
// The default is the lossless record: fields separated by commas, every real in its shortest
// text that reads back to the very same double. For a spreadsheet set to German, --csv de
// separates the fields by semicolons and writes a decimal comma, which such a spreadsheet
// splits and reads as numbers. --digits N rounds every real to N decimals, for reading by eye:
// such a text no longer reads back to the double computed (nan and inf stay as they are).
struct CsvFormat {
  char separator = ',';
  char decimalPoint = '.';
  int digits = -1;  // decimals of every real; -1: the shortest exact text

  bool IsDefault() const { return separator == ',' && decimalPoint == '.' && digits < 0; }
};

inline constexpr int kMaxCsvDigits = 17;

// "de" (semicolon, decimal comma) or "en" (comma, decimal point, the default) into format;
// false for any other word.
bool ParseCsvStyle(std::string_view word, CsvFormat& format);

// Appends one real as format says: "nan" for every NaN, "inf" and "-inf", otherwise the
// shortest exact text or the value rounded to format.digits decimals (FormatFixed: correctly
// rounded, ties to even, locale-free), its point written as format.decimalPoint.
void AppendCsvNumber(std::string& out, double value, const CsvFormat& format);

}  // namespace xyzwsv
