#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xyzwsv {

// The lexer of one CSV line, shared by the colour lists (batch_reader.h) and the spectrum
// files (spectrum_reader.h), so that both take a line apart alike.
//
// Separator: ';' when the line has a semicolon outside double quotes, else ','. (A German
// spreadsheet writes "55,0609;84,1342" with a decimal comma; a line without a semicolon is
// comma-separated.)
//
// Fields: the text between separators. A field may be enclosed in double quotes ("" inside
// for a quote), blanks before the opening quote belong to no value, and text after the
// closing quote runs on to the separator; quotes are removed. An empty line is one empty
// field.
//
// Byte order mark: only the first line of an input can carry one. A UTF-8 mark is skipped;
// a UTF-16 mark (FF FE, also the start of UTF-32LE's, or FE FF) means that every ASCII
// character of the text has a zero byte beside it: such input is refused as a whole.

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

enum class ByteOrderMark { kNone, kUtf8, kUtf16 };

// The mark the first line of an input starts with.
ByteOrderMark ByteOrderMarkOf(std::string_view firstLine);

// The line without a UTF-8 byte order mark at its start.
std::string_view WithoutUtf8ByteOrderMark(std::string_view firstLine);

// The separator of a line: ';' or ','.
char CsvSeparatorOf(std::string_view line);

// The fields of a line split at `separator`, quotes removed; at most `capacity` are stored
// (fields may be null when capacity is 0), all are counted.
std::int64_t SplitCsvFields(std::string_view line, char separator, std::string* fields,
                            std::int64_t capacity);
// The same at the line's own separator.
std::int64_t SplitCsvFields(std::string_view line, std::string* fields, std::int64_t capacity);

}  // namespace xyzwsv
