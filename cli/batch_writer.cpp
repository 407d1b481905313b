#include "cli/batch_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "cli/integer_text.h"
#include "cli/shortest_number.h"

namespace xyzwsv {

void AppendShortestNumber(std::string& out, double value) {
  // One spelling for every NaN: to_chars would write "-nan" for one with its sign bit set,
  // and the sign of a NaN carries no meaning in a result.
  if (std::isnan(value)) {
    out.append("nan");
    return;
  }
  char buffer[kShortestNumberRoom];
  out.append(buffer, WriteShortestNumber(buffer, value));
}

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

void AppendResultRow(std::string& out, double X, double Y, double Z, const Characterisation& rec) {
  const double leading[] = {X, Y, Z};
  for (double value : leading) {
    AppendShortestNumber(out, value);
    out.push_back(',');
  }
  AppendInteger(out, rec.ok);
  for (double value : {rec.x, rec.y, rec.lambda}) {
    out.push_back(',');
    AppendShortestNumber(out, value);
  }
  out.push_back(',');
  AppendInteger(out, rec.purple);
  for (double value : {rec.edgeX, rec.edgeY, rec.yS, rec.yV, rec.W, rec.S, rec.V}) {
    out.push_back(',');
    AppendShortestNumber(out, value);
  }
  out.push_back(',');
  AppendCsvField(out, rec.message);
  out.push_back('\n');
}

void AppendMalformedRow(std::string& out, std::string_view message) {
  // X, Y, Z empty; ok 0; x .. V (eleven fields) empty; message.
  out.append(",,,0,,,,,,,,,,,,");
  AppendCsvField(out, message);
  out.push_back('\n');
}

}  // namespace xyzwsv
