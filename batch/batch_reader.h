#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/line_reader.h"
#include "batch/table_layout.h"

namespace xyzwsv {

// Reading colours for the batch command, one line at a time (bounded memory, line_reader.h).
//
// A line is taken apart as csv_line.h says (separator, quotes, byte order marks); LF, CRLF and
// a lone CR end a line, and a file of nothing but a UTF-8 byte order mark is empty. A field is
// a number only when its whole text, blanks at both ends aside, is one finite number
// (ParseWholeReal; "nan", "inf" and "1e400" are none); in a semicolon row a decimal comma
// stands for the point, so a German spreadsheet row "55,0609;84,1342;8,3757" reads as well as
// "55.0609,84.1342,8.3757". In a comma row a comma inside a quoted field is no decimal comma:
// "1,234" may as well be a thousand with an English group separator. The first line is skipped
// as a header when it holds a letter and none of its fields begins like a number. Every other
// line is one entry; a line without exactly `fieldsPerLine` fields (three, X, Y, Z; or a
// sensor's bands), an empty line too, with a field that is not a number, or longer than 1 MiB
// is malformed.
//
// Band reflectances (bandNm given): a header field names a band when it holds a number of at
// least three digits before an optional decimal part ("Rrs_443", "B412.5", "Oa08_665": the
// first such number counts). A header that names bands at all must name exactly the sensor's
// bands, in their order, each within 1 nm of the band's centre (neighbouring bands lie 7.5 nm
// or more apart); otherwise every value would be weighted for the wrong band, and the whole
// input is refused (bandsRefused). A header that names no band ("B2,B3,B4") is skipped.

// Most fields a colour line may have (X, Y, Z, or the bands of the largest sensor).
inline constexpr int kMaxBatchFields = 16;

// Lines before the table (an instrument's settings, free text) are skipped, and a header that
// names the columns picks them, the others carried through as text (table_layout.h). A field
// of X, Y, Z or of a band that is empty or NaN is a missing value: the entry is a colour with
// NaN there (values), which the batch writes as the missing-value outcome.
//
// A column of a header line: its 1-based number and text (at most kBadTextCharacters).
struct HeaderColumn {
  std::int64_t number = 0;
  std::string text;
};

struct BatchInput {
  std::istream* in = nullptr;
  LineReader lines;
  std::int64_t lineNumber = 0;
  bool utf16 = false;  // the input starts with a UTF-16 byte order mark: nothing was read
  int fieldsPerLine = 3;
  std::span<const double> bandNm;  // the sensor's band centres in nm; empty for X, Y, Z
  bool bandsRefused = false;       // the header names other bands: nothing was read
  // batch --uncertainty: X, Y, Z, uX, uY, uZ[, rXY, rXZ, rYZ] (uncertainty_columns.h); the
  // table's header or first row decides between 6 and 9 values a line.
  bool uncertainty = false;

  // The table: set by StartBatchTable (the first read calls it when not called before).
  SeparatorChoice separatorChoice = SeparatorChoice::kRecognised;  // --separator
  std::string keep = "all";                                        // --keep
  bool started = false;
  bool tableFound = false;        // a table starts (after skippedLines lines)
  std::int64_t skippedLines = 0;  // lines before it
  bool startsWithHeader = false;  // its first line is a header
  SeparatorChoice separator = SeparatorChoice::kRecognised;  // the table's
  std::string separatorName;                                 // German, for messages
  TableColumns columns;      // named columns, when its header names them
  BandCheck bandCheck;       // for bandsRefused: how the header's bands differ
  bool keepRefused = false;  // --keep names a column the header has not (columns: the header's)
  std::string keepUnknown;   // that name
  std::vector<TableStartSearch::Held> pending;  // lines read by the search, read again
  std::size_t nextPending = 0;
};

enum class BatchEntryKind { kEnd, kHeader, kColour, kMalformed };

// Why a line is malformed.
enum class BatchProblem {
  kNone,
  kBlank,       // nothing but blanks and tabs
  kFieldCount,  // not exactly fieldsPerLine fields
  kNotANumber,  // field `badField` is not a number
  kTooLong,     // more than kMaxLineBytes bytes
};

// What a malformed entry keeps of the field that is no number: enough for a message to quote
// it (and to tell that it goes on), never a whole line of a mebibyte per entry.
inline constexpr std::size_t kBadTextCharacters = 64;

struct BatchEntry {
  BatchEntryKind kind = BatchEntryKind::kEnd;
  std::int64_t lineNumber = 0;  // 1-based line of the input
  std::int64_t fieldCount = 0;  // fields found on the line
  BatchProblem problem = BatchProblem::kNone;
  int badField = 0;     // for kNotANumber: 1-based field number
  std::string badText;  // for kNotANumber: the field's text (quotes removed), at most its
                        // first kBadTextCharacters characters
  double values[kMaxBatchFields] = {};  // for kColour: the values read (X, Y, Z or bands);
                                        // NaN for a missing value
  std::vector<std::string> carried;     // for kColour of a named table: the carried fields
};

// Searches the input's table (table_layout.h), reads its header and decides its columns, so
// that the writer knows them before the first row. Nothing is read when called again.
void StartBatchTable(BatchInput& input);

// How the lines of a table are taken apart: their separator, and for a named table its
// columns (null: exactly fieldsPerLine values per line).
struct RowLayout {
  int fieldsPerLine = 3;
  SeparatorChoice separator = SeparatorChoice::kRecognised;
  const TableColumns* columns = nullptr;
};
RowLayout RowLayoutOf(const BatchInput& input);

// Reads the next line into entry. kEnd at the end of the input, when it cannot be read
// further (the caller checks the stream's bad state), when it is UTF-16 (input.utf16) or when
// its header names other bands (input.bandsRefused).
BatchEntryKind ReadBatchEntry(BatchInput& input, BatchEntry& entry);

// ReadBatchEntry in two steps, so that the reading can stay in order on one thread while
// other threads take the lines apart: ReadTableLine reads the next line and decides all that
// depends on its place in the input (end, UTF-16, header, too long), false at the end;
// ReadLineEntry then fills entry from the line alone: malformed when it was too long, else
// as ReadColourLine reads its text.
struct TableLine {
  std::string_view text;    // without the byte order mark; empty when too long; valid until the
                            // next read
  std::int64_t number = 0;  // 1-based line of the input
  bool tooLong = false;
};
bool ReadTableLine(BatchInput& input, TableLine& line);
void ReadLineEntry(const TableLine& line, BatchEntry& entry, const RowLayout& layout);
// A line's text as a colour of fieldsPerLine (1 .. kMaxBatchFields) values, or as malformed.
void ReadColourLine(std::string_view line, BatchEntry& entry, const RowLayout& layout);
void ReadColourLine(std::string_view line, BatchEntry& entry, int fieldsPerLine = 3);

// A field's number, the whole text one finite number (a decimal comma for the point when
// decimalComma), or nothing: how the spectrum files' reader reads a value too.
std::optional<double> BatchFieldNumber(std::string_view field, bool decimalComma);

}  // namespace xyzwsv
