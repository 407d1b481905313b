#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace xyzwsv {

// Reading colours for the batch command, one line at a time (constant memory).
//
// A line holds X, Y, Z separated by ';' when it has a semicolon outside quotes, else by
// ','. A field is a number only when its whole text, blanks at both ends aside, is one
// number (ParseWholeReal); in a semicolon row a decimal comma stands for the point, so a
// German spreadsheet row "55,0609;84,1342;8,3757" reads as well as
// "55.0609,84.1342,8.3757". In a comma row a comma inside a quoted field is no decimal
// comma: "1,234" may as well be a thousand with an English group separator. A field may be enclosed
// in double quotes
// ("" inside for a quote), as spreadsheets write them. A CRLF line end and a UTF-8 byte
// order mark at the start of the input are accepted (a file of nothing but the mark is empty). The
// first line is skipped as a header when it holds a letter and none of its fields begins like a
// number. Every other line is one entry; a line without exactly three fields (an empty line too) or
// with a field that is not a number is malformed.

struct BatchInput {
  std::istream* in = nullptr;
  std::string line;  // the current line, without its line end
  std::int64_t lineNumber = 0;
};

enum class BatchEntryKind { kEnd, kHeader, kColour, kMalformed };

// Why a line is malformed.
enum class BatchProblem {
  kNone,
  kBlank,       // nothing but blanks and tabs
  kFieldCount,  // not exactly three fields
  kNotANumber,  // field `badField` is not a number
};

struct BatchEntry {
  BatchEntryKind kind = BatchEntryKind::kEnd;
  std::int64_t lineNumber = 0;  // 1-based line of the input
  std::int64_t fieldCount = 0;  // fields found on the line
  BatchProblem problem = BatchProblem::kNone;
  int badField = 0;     // for kNotANumber: 1-based field number
  std::string badText;  // for kNotANumber: the field's text (quotes removed)
  double X = 0;         // for kColour: the values read
  double Y = 0;
  double Z = 0;
};

// Reads the next line into entry. kEnd at the end of the input (or when it cannot be read
// further; the caller checks the stream's bad state).
BatchEntryKind ReadBatchEntry(BatchInput& input, BatchEntry& entry);

// The line split into fields (quotes removed); at most `capacity` are stored, all are
// counted. Exposed for the tests.
std::int64_t SplitBatchFields(std::string_view line, std::string* fields, std::int64_t capacity);

}  // namespace xyzwsv
