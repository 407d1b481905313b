#include "batch/batch_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/shortest_number.h"

namespace xyzwsv {

namespace {

// The shortest text of value at p, every NaN spelled "nan": to_chars would write "-nan" for
// one with its sign bit set, and the sign of a NaN carries no meaning in a result. p needs
// kShortestNumberRoom characters.
char* WriteNumber(char* p, double value) {
  if (std::isnan(value)) {
    std::memcpy(p, "nan", 3);
    return p + 3;
  }
  return WriteShortestNumber(p, value);
}

// 0 or 1 (ok, purple) at once; any other value (fu) as a whole number.
char* WriteFlag(char* p, std::int64_t value) {
  if (value == 0 || value == 1) {
    *p = static_cast<char>('0' + value);
    return p + 1;
  }
  return std::to_chars(p, p + 24, value).ptr;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// The numbers of a row are written into one buffer and appended at once.
void AppendResultRow(std::string& out, double X, double Y, double Z, const Characterisation& rec) {
  char row[20 * kShortestNumberRoom];  // 16 numbers, 3 whole numbers and their commas
  char* p = row;
  for (const double value : {X, Y, Z}) {
    p = WriteNumber(p, value);
    *p++ = ',';
  }
  p = WriteFlag(p, rec.ok);
  for (const double value : {rec.x, rec.y, rec.lambda}) {
    *p++ = ',';
    p = WriteNumber(p, value);
  }
  *p++ = ',';
  p = WriteFlag(p, rec.purple);
  for (const double value :
       {rec.edgeX, rec.edgeY, rec.yS, rec.yV, rec.W, rec.S, rec.V, rec.pe, rec.pc, rec.alpha}) {
    *p++ = ',';
    p = WriteNumber(p, value);
  }
  *p++ = ',';
  p = WriteFlag(p, rec.fu);
  *p++ = ',';
  out.append(row, p);
  AppendCsvField(out, rec.message);
  out.push_back('\n');
}

void AppendMalformedRow(std::string& out, std::string_view message) {
  // X, Y, Z empty; ok 0; x .. fu (fifteen fields) empty; message.
  out.append(",,,0,,,,,,,,,,,,,,,,");
  AppendCsvField(out, message);
  out.push_back('\n');
}

}  // namespace xyzwsv
