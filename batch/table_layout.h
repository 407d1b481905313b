#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_messages.h"

namespace xyzwsv {

// How a table of a user's file is laid out: which character separates its fields, where the
// table starts after an instrument's leading lines, which columns hold the values. One rule
// for every reader of tables (the colour lists of batch and batch --sensor, the spectrum
// files, the browser page's pasted text and the Python package's read_table and
// read_spectrum), so that a file reads alike wherever it is opened.
//
// Separator: a table whose first line holds a tab outside double quotes is split at tabs
// (what a spreadsheet puts on the clipboard and a spectroradiometer exports); a comma in its
// fields is a decimal comma. Any other table is split, line by line as always, at semicolons
// where a line has one (then with a decimal comma, as a German spreadsheet writes) and at
// commas otherwise. --separator tab|comma|semicolon fixes the separator for every line.
//
// Leading lines: an instrument writes its settings before the table ("Integration time:
// 100 ms", a date, free text). The table starts at the first line that is a row (its first
// field a number, a missing value or empty before a number, no field beginning otherwise) or
// at the header just before it (a line with a letter and no field beginning like a number,
// with as many fields as that row), or at a header that names the columns the reader wants
// (X, Y, Z; a sensor's bands; a wavelength column). Blank lines and any other lines before it
// are skipped. When no table starts within kMaxLeadingLines lines or kMaxLeadingBytes bytes,
// or at all, the input is read from its first line as a table, strictly, as before.

enum class SeparatorChoice : char { kRecognised = 0, kComma = ',', kSemicolon = ';', kTab = '\t' };

// "tab", "comma", "semicolon" (--separator); false for any other word.
bool ParseSeparatorChoice(std::string_view word, SeparatorChoice& choice);

// The separator of a table whose first line is `firstLine`: the choice when one is given,
// kTab when the line holds a tab outside quotes, else kRecognised (each line its own).
SeparatorChoice TableSeparator(std::string_view firstLine, SeparatorChoice given);

// The character that separates the fields of `line` in a table of separator `table`.
char LineSeparator(std::string_view line, SeparatorChoice table);

// Whether a comma inside a field is a decimal comma: in every table not split at commas.
inline bool DecimalCommaWith(char separator) {
  return separator != ',';
}

// The name of what separates a table, for messages: "Tabulator", "Semikolon", "Komma"
// (kRecognised: by the line `line`).
std::string SeparatorName(SeparatorChoice table, std::string_view line,
                          Language language = Language::kGerman);

// Whether a field begins as a number would: optional sign, then a digit, a decimal separator
// followed by a digit, or one of the words inf and nan.
bool BeginsLikeNumber(std::string_view field);
// Whether a line of these fields is a header: it holds a letter and none of its (first eight)
// fields begins like a number.
bool IsHeaderFields(std::string_view line, const std::vector<std::string>& fields);
// Whether a field (blanks aside) marks a missing value: empty, or NaN in any case.
bool IsMissingText(std::string_view field);

// The fields of a line split at `separator`, quotes removed.
std::vector<std::string> SplitFields(std::string_view line, char separator);

// A header field without blanks and without a unit in brackets at its end: "X [-]" -> "X",
// "Y (cd/m²)" -> "Y".
std::string_view ColumnName(std::string_view field);

inline constexpr int kMaxLeadingLines = 256;
inline constexpr std::size_t kMaxLeadingBytes = std::size_t{1} << 20;

// What a line before the table is.
enum class LeadingLine { kBlank, kText, kHeader, kNamingHeader, kRow };

// Whether the fields of a header line name the columns a reader wants.
using NamesColumns = std::function<bool(const std::vector<std::string>& fields, char separator)>;

LeadingLine ClassifyLeadingLine(std::string_view line, SeparatorChoice given,
                                const NamesColumns& namesColumns);

// The search for a table's start, fed line after line (byte order mark removed). Lines not yet
// decided are held (at most kMaxLeadingLines of at most kMaxLeadingBytes), so that the reader
// can read them again from the start of the table (found) or from the first line (given up).
class TableStartSearch {
 public:
  struct Held {
    std::int64_t number = 0;  // 1-based line of the input
    std::string text;
    bool tooLong = false;  // a line over the reader's limit (its text empty): a row, malformed
    bool ended = true;     // it had a line end
  };
  enum class State { kSearching, kFound, kGivenUp };

  TableStartSearch(SeparatorChoice given, NamesColumns namesColumns);

  // Takes the next line; the state after it.
  State Add(std::int64_t number, std::string_view text, bool tooLong, bool ended);
  // The end of the input while still searching: given up.
  void End();

  State state() const { return state_; }
  // Found: the lines from the table's first line on (its header or first row), and how many
  // lines came before it. Given up: every line held, from the first.
  const std::vector<Held>& held() const { return held_; }
  std::int64_t skippedLines() const { return skipped_; }
  // Found: whether the table's first line is a header.
  bool startsWithHeader() const { return startsWithHeader_; }

 private:
  SeparatorChoice given_;
  NamesColumns namesColumns_;
  State state_ = State::kSearching;
  std::vector<Held> held_;
  std::size_t heldBytes_ = 0;
  LeadingLine previous_ = LeadingLine::kBlank;
  std::int64_t skipped_ = 0;
  bool startsWithHeader_ = false;
};

// The skipped lines said on standard error: "3 Zeilen vor der Tabelle übersprungen; die
// Tabelle beginnt in Zeile 4 (Kopfzeile, getrennt durch Tabulator)."
std::string SkippedLinesMessage(std::int64_t skipped, bool header, std::string_view separatorName);

// The hint when no line could be read as a table row: what was looked for, and the usual
// causes (another separator, such as blanks; a missing or other header).
std::string NoTableHint(std::string_view wanted, Language language = Language::kGerman);

// ---- Columns by name ------------------------------------------------------------------------

// Which columns of a named table hold the values and which are carried through.
struct TableColumns {
  bool named = false;                     // false: no header named them; every line holds
                                          // exactly the values, in order
  std::int64_t fieldCount = 0;            // named: the fields a row has (the header's)
  std::vector<int> values;                // named: 0-based column of each value, in order
  std::vector<int> carried;               // named: 0-based columns passed through, in order
  std::vector<std::string> carriedNames;  // their header texts
  std::vector<std::string> valueNames;    // named: the header texts of the value columns
};

// The X, Y, Z columns a header names (each of X, Y, Z exactly once, any case, units in
// brackets allowed): false when it names them not.
bool HeaderNamesXyz(const std::vector<std::string>& fields);
// TableColumns for a header naming X, Y, Z.
TableColumns XyzColumns(const std::vector<std::string>& fields);

// Why a header's bands are not a sensor's, when they are not: kNone when they are.
enum class BandMismatch { kNone, kMissing, kExtra, kOther, kOrder };
struct BandCheck {
  BandMismatch mismatch = BandMismatch::kNone;
  std::int64_t column = 0;  // 1-based column of the header that differs (kExtra, kOther, kOrder)
  std::string columnText;   // its text
  double namedNm = 0;       // what it names
  double bandNm = 0;        // the band expected there (kMissing, kOther, kOrder)
  int band = 0;             // 1-based band of the sensor
};

// For a header naming bands (BandNameWavelength on any field): the columns of the sensor's
// bands in band order (each within 1 nm of its centre) and every other column carried, or the
// first difference.
BandCheck BandColumns(const std::vector<std::string>& fields, bool decimalComma,
                      std::span<const double> bandNm, TableColumns& columns);
// The German sentence for a difference: which band, and how.
std::string BandMismatchMessage(const BandCheck& check, std::string_view sensorName,
                                Language language = Language::kGerman);

// Keeps only the carried columns `keep` names: "all" (every one), "none", or names separated
// by commas ("pixel_id,lat"). False, with that name in `unknown`, when a name is no carried
// column.
bool KeepCarriedColumns(std::string_view keep, TableColumns& columns, std::string& unknown);
// Why: the name, and the carried columns there are.
std::string KeepRefusalMessage(std::string_view unknown,
                               const std::vector<std::string>& carriedNames,
                               Language language = Language::kGerman);

// ---- A whole text -----------------------------------------------------------------------

// What the search finds in a text held whole (the page's pasted text, the start of a file).
struct TableLayout {
  bool found = false;             // a table starts after leading lines (or at the first)
  std::int64_t firstLine = 0;     // 1-based line of the table's first line
  std::int64_t skippedLines = 0;  // lines before it
  bool header = false;            // its first line is a header
  SeparatorChoice separator = SeparatorChoice::kRecognised;
  std::string separatorName;  // German, for the page's note
};
TableLayout RecogniseTableLayout(std::string_view text, SeparatorChoice given,
                                 const NamesColumns& namesColumns);

}  // namespace xyzwsv
