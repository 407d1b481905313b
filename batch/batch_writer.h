#pragma once

#include <span>
#include <string>
#include <string_view>

#include "batch/csv_format.h"
#include "colorimetry/characterisation.h"

namespace xyzwsv {

// The batch command's CSV (RFC 4180 fields, "\n" line ends, UTF-8): one column per field of
// reports/result_fields.h, in its order.
//
// Every real is written in its shortest text that reads back (std::from_chars) to the very
// same double: std::to_chars without a precision. That makes the file a lossless record of
// what Characterise produced, which fixed decimals would not be. Infinities print as
// to_chars gives them, "inf" and "-inf"; every NaN prints "nan", whatever its sign bit;
// negative zero prints as "-0". Flags (ok, purple) print as 0 or 1; fu, the Forel-Ule class,
// as 0 .. 21, and alpha, the hue angle, is nan where it is undefined.

// The header line (without its line end).
std::string_view BatchHeader();

// Appends text as one CSV field: enclosed in double quotes, with inner quotes doubled, when
// it holds a comma, a quote, CR or LF; as it is otherwise.
void AppendCsvField(std::string& out, std::string_view text);

// One row: the values read, then the record's fields in header order; ends with "\n". The
// message column holds `message` (the record's own, or one with further notes).
void AppendResultRow(std::string& out, double X, double Y, double Z, const Characterisation& rec,
                     std::string_view message);
inline void AppendResultRow(std::string& out, double X, double Y, double Z,
                            const Characterisation& rec) {
  AppendResultRow(out, X, Y, Z, rec, rec.message);
}
// A row for a line that held no colour: empty number fields, ok 0 and the message.
void AppendMalformedRow(std::string& out, std::string_view message);

// The same in another format (csv_format.h); the default format gives the rows above, byte
// for byte. A field is quoted when it holds the format's separator, a quote, CR or LF.
std::string BatchHeader(const CsvFormat& format, std::span<const std::string> carriedNames = {});
void AppendCsvField(std::string& out, std::string_view text, char separator);
void AppendResultRow(std::string& out, double X, double Y, double Z, const Characterisation& rec,
                     std::string_view message, const CsvFormat& format);
void AppendMalformedRow(std::string& out, std::string_view message, const CsvFormat& format);
// A row whose input lacks a value (NaN in `input`, the X, Y, Z read or made): the input, ok 0,
// the other fields empty and the message.
void AppendMissingRow(std::string& out, const double (&input)[3], std::string_view message,
                      const CsvFormat& format);

}  // namespace xyzwsv
