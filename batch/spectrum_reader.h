#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/table_layout.h"

namespace xyzwsv {

// Reading spectrum files: a table of spectra that share their wavelengths.
//
// Two formats, told apart by their content:
// - CGATS (IT8) text as spectrophotometers and colour-management tools write it: a first line
//   naming the file type, keyword lines, then BEGIN_DATA_FORMAT with the field names,
//   END_DATA_FORMAT, BEGIN_DATA with one row per sample, END_DATA. Fields are separated by
//   blanks or tabs, text may be quoted, '#' starts a comment. Spectral fields are named by
//   their wavelength: SPEC_380, SPECTRAL_380, SPECTRAL_NM_380, NM_380 or nm380 (any case,
//   decimals allowed: SPEC_380.5); each row is one spectrum, named by its SAMPLE_NAME or
//   SAMPLE_ID field, else by its row number. Other fields are skipped, but a field named like
//   a spectral one whose wavelength is no plain number (SPEC_-5, SPEC_1e400, SPEC_nan) is
//   refused by name rather than dropped. NUMBER_OF_SETS and NUMBER_OF_FIELDS, when given,
//   must be one whole number each and agree with the data. A file is read as CGATS when a
//   line BEGIN_DATA_FORMAT comes before its first row of wavelength and values, within its
//   first MiB.
// - CSV otherwise: a first column of wavelengths in nm and one spectrum in each further
//   column, one row per wavelength. Every line is read as a batch line is (batch_reader.h):
//   ',' or ';' (then with decimal comma), quotes, byte order mark, LF, CRLF or CR, no UTF-16.
//   A first line whose first field is no number (a name such as "nm", or empty) is the
//   header and names the spectra (names may be numbers); without one they are named
//   "Spalte 2", "Spalte 3", ....
// Both are as strict as the batch command: every value must be one number as a whole.
//
// The file is read line by line in bounded memory, whatever it holds: a line over 1 MiB ends
// the reading at once (read no further), and so does the first fault of the CSV's wavelength
// column (not a number, outside 300-1000 nm, repeated or falling: the table then ends with
// it, for the sampling to name); lines are not kept, only the table is, and a table beyond
// kMaxSpectrumTableBytes is refused.

// What a table may hold: its values, names and places, counted in bytes.
inline constexpr std::size_t kMaxSpectrumTableBytes = std::size_t{128} << 20;

enum class SpectrumFileProblem {
  kNone,
  kUtf16,                 // the input starts with a UTF-16 byte order mark
  kReadError,             // the stream failed
  kTooLong,               // line `line` is longer than 1 MiB
  kNoData,                // no row of values
  kBlankLine,             // CSV: line `line` is empty
  kFieldCount,            // line `line` has `fieldCount` fields, `expectedFields` expected
  kNoSpectra,             // CSV: no column besides the wavelengths; CGATS: no spectral field
  kWavelengthNotANumber,  // CSV: line `line` begins with `text`, no number
  kMissingEndFormat,      // CGATS: BEGIN_DATA_FORMAT without END_DATA_FORMAT
  kMissingData,           // CGATS: no BEGIN_DATA after the format
  kMissingEndData,        // CGATS: BEGIN_DATA without END_DATA
  kSecondTable,           // CGATS: a second table (line `line`); one table per file
  kSetCount,              // CGATS: NUMBER_OF_SETS says `expectedFields`, `fieldCount` rows found
  kFieldCountKeyword,     // CGATS: NUMBER_OF_FIELDS says `expectedFields`, `fieldCount` named
  kTableTooLarge,         // the table would hold more than kMaxSpectrumTableBytes (at `line`)
  kBadCountKeyword,       // CGATS: keyword `text` on line `line` has no whole number (`value`)
  kBadSpectralField,      // CGATS: field `text` is named like a spectral field without a
                          // wavelength
};

struct SpectrumFileError {
  SpectrumFileProblem problem = SpectrumFileProblem::kNone;
  std::int64_t line = 0;  // 1-based line of the input, where there is one
  std::int64_t fieldCount = 0;
  std::int64_t expectedFields = 0;
  std::string text;   // the offending text, where there is one
  std::string value;  // for kBadCountKeyword: the keyword's value as written
  bool tableFound = true;  // CSV: false when no line read as the table's start (a hint is due)
};

// One spectrum of the file: its name and a value per wavelength of the table. A value that
// is not a number spoils only its own spectrum: valid is false, and badLine, badField and
// badText say where the first such value stands (line and 1-based field number).
struct SpectrumColumn {
  std::string name;
  std::vector<double> values;
  bool valid = true;
  std::int64_t badLine = 0;
  std::int64_t badField = 0;
  std::string badText;
};

struct SpectrumTable {
  bool cgats = false;
  std::vector<double> wavelengths;
  // Per wavelength, where it stands, for messages: "Zeile 12" (CSV) or "Feld SPEC_385".
  std::vector<std::string> wavelengthPlaces;
  std::vector<SpectrumColumn> spectra;
  // CSV: the lines before the table (an instrument's settings), skipped, and its separator.
  std::int64_t skippedLines = 0;
  bool startsWithHeader = false;
  std::string separatorName;
};

// Reads a whole spectrum file into table. False with error filled when it cannot be read as
// a table of spectra (the table is then empty).
// A CSV's lines before its table are skipped (table_layout.h: the table starts at its first
// row of a wavelength and values, or at the header before it or naming the wavelength
// column); `separator` fixes its separator.
bool ReadSpectrumFile(std::istream& in, SpectrumTable& table, SpectrumFileError& error,
                      SeparatorChoice separator = SeparatorChoice::kRecognised);
// The same for a file held in memory (the browser's dropped file).
bool ReadSpectrumText(std::string_view text, SpectrumTable& table, SpectrumFileError& error,
                      SeparatorChoice separator = SeparatorChoice::kRecognised);
// Whether header fields name a wavelength column first ("nm", "wl", "λ", "Wavelength [nm]",
// "Wellenlänge", "lambda").
bool NamesWavelengthColumn(const std::vector<std::string>& fields);

// Whether a file that starts with `start` (its first kilobytes are enough) is a spectrum file
// rather than a list of colours X, Y, Z, for a reader that takes either (the browser page):
// CGATS (a line BEGIN_DATA_FORMAT), a CSV whose header names the wavelength column (its
// first field "nm", "wl", "λ", or beginning with "wavelength", "wellenl", "lambda" or "nm",
// any case), or a CSV without header whose first line has a number from 300 to 1000 first
// and not 3 fields (a colour list has 3). A headerless CSV of two spectra (3 fields) reads as
// colours: the page lets its user say otherwise.
bool LooksLikeSpectrumFile(std::string_view start);

}  // namespace xyzwsv
