#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/line_reader.h"

namespace xyzwsv {

// Reading colours for the batch command, one line at a time (bounded memory, line_reader.h).
//
// A line holds X, Y, Z separated by ';' when it has a semicolon outside quotes, else by
// ','. A field is a number only when its whole text, blanks at both ends aside, is one
// finite number (ParseWholeReal; "nan", "inf" and "1e400" are none); in a semicolon row a decimal
// comma stands for the point, so a German spreadsheet row "55,0609;84,1342;8,3757" reads as well as
// "55.0609,84.1342,8.3757". In a comma row a comma inside a quoted field is no decimal
// comma: "1,234" may as well be a thousand with an English group separator. A field may be
// enclosed in double quotes ("" inside for a quote), as spreadsheets write them. LF, CRLF
// and a lone CR end a line; a UTF-8 byte order mark at the start is skipped (a file of
// nothing but the mark is empty), while input that starts with a UTF-16 byte order mark is
// refused as a whole. The first line is skipped as a header when it holds a letter and none
// of its fields begins like a number. Every other line is one entry; a line without exactly
// `fieldsPerLine` fields (three, X, Y, Z; or a sensor's bands), an empty line too, with a field
// that is not a number, or longer than 1 MiB is malformed.
//
// Band reflectances (bandNm given): a header field names a band when it holds a number of at
// least three digits before an optional decimal part ("Rrs_443", "B412.5", "Oa08_665": the
// first such number counts). A header that names bands at all must name exactly the sensor's
// bands, in their order, each within 1 nm of the band's centre (neighbouring bands lie 7.5 nm
// or more apart); otherwise every value would be weighted for the wrong band, and the whole
// input is refused (bandsRefused). A header that names no band ("B2,B3,B4") is skipped.

// Most fields a colour line may have (X, Y, Z, or the bands of the largest sensor).
inline constexpr int kMaxBatchFields = 16;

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
  std::span<const double> bandNm;    // the sensor's band centres in nm; empty for X, Y, Z
  bool bandsRefused = false;         // the header names other bands: nothing was read
  std::vector<double> headerBandNm;  // for bandsRefused: the wavelengths the header names
  std::vector<HeaderColumn> headerColumnsWithoutBand;  // for bandsRefused: those naming none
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
  double values[kMaxBatchFields] = {};  // for kColour: the values read (X, Y, Z or bands)
};

// Reads the next line into entry. kEnd at the end of the input, when it cannot be read
// further (the caller checks the stream's bad state), when it is UTF-16 (input.utf16) or when
// its header names other bands (input.bandsRefused).
BatchEntryKind ReadBatchEntry(BatchInput& input, BatchEntry& entry);

// ReadBatchEntry in two steps, so that the reading can stay in order on one thread while
// other threads take the field values apart: ReadBatchLine reads the next line and decides
// all that depends on its place in the input (end, UTF-16, header, too long); for a line that
// is to hold a colour it yields kColour with the line's text (without the byte order mark)
// in colourLine, valid until the next read. ReadColourLine then fills entry from that text
// alone, as a colour of fieldsPerLine (1 .. kMaxBatchFields) values or as malformed.
BatchEntryKind ReadBatchLine(BatchInput& input, BatchEntry& entry, std::string_view& colourLine);
void ReadColourLine(std::string_view line, BatchEntry& entry, int fieldsPerLine = 3);

// A field's number, the whole text one finite number (a decimal comma for the point when
// decimalComma), or nothing: how the spectrum files' reader reads a value too.
std::optional<double> BatchFieldNumber(std::string_view field, bool decimalComma);

}  // namespace xyzwsv
