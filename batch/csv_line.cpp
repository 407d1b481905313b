/*
 * Takes one CSV line apart in a single forward walk, after helpers have recognised a byte order
 * mark and chosen the separator. The splitter stores fields in the caller's strings and returns
 * the full count, which may exceed the capacity.
 */
#include "batch/csv_line.h"

#include <algorithm>

namespace xyzwsv {

ByteOrderMark ByteOrderMarkOf(std::string_view firstLine) {
  const std::string_view start = firstLine.substr(0, 2);
  if (start == "\xFF\xFE" || start == "\xFE\xFF") return ByteOrderMark::kUtf16;
  if (firstLine.starts_with(kUtf8ByteOrderMark)) return ByteOrderMark::kUtf8;
  return ByteOrderMark::kNone;
}

std::string_view WithoutUtf8ByteOrderMark(std::string_view firstLine) {
  if (firstLine.starts_with(kUtf8ByteOrderMark)) firstLine.remove_prefix(kUtf8ByteOrderMark.size());
  return firstLine;
}

// A doubled quote flips the state twice and so changes nothing; "a;b",c yields ',' because its
// semicolon is quoted.
char CsvSeparatorOf(std::string_view line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) return ';';
  }
  return ',';
}

std::int64_t SplitCsvFields(std::string_view line, char separator, std::string* fields,
                            std::int64_t capacity) {
  std::int64_t count = 0;
  std::size_t pos = 0;
  while (true) {
    // Past the capacity the pointer is null: the field is still walked, for the count, but not
    // stored.
    std::string* field = count < capacity ? &fields[count] : nullptr;
    if (field) field->clear();
    // Blanks before an opening quote belong to no value.
    std::size_t start = pos;
    while (start < line.size() && line[start] == ' ') ++start;
    // Without a quote here `pos` has not moved, so an unquoted field keeps its leading blanks.
    if (start < line.size() && line[start] == '"') {
      pos = start + 1;
      while (pos < line.size()) {
        if (line[pos] == '"') {
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            if (field) field->push_back('"');
            pos += 2;
            continue;
          }
          ++pos;  // closing quote
          break;
        }
        if (field) field->push_back(line[pos]);
        ++pos;
      }
    }
    // Unquoted text (or whatever follows a closing quote) up to the separator.
    const std::size_t stop = std::min(line.find(separator, pos), line.size());
    if (field) field->append(line.substr(pos, stop - pos));
    pos = stop;
    ++count;
    // Checked before stepping over the separator, so "a," gives two fields, the second empty.
    if (pos >= line.size()) break;
    ++pos;  // past the separator
  }
  return count;
}

std::int64_t SplitCsvFields(std::string_view line, std::string* fields, std::int64_t capacity) {
  return SplitCsvFields(line, CsvSeparatorOf(line), fields, capacity);
}

}  // namespace xyzwsv
