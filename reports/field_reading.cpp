/*
 * Sets a field's raw text beside the value parsed from it, unless the whole text was read.
 */
#include "reports/field_reading.h"

#include "text/quoted_excerpt.h"
#include "text/shortest_number.h"

namespace xyzwsv {

std::string FieldReadingNote(std::string_view text, const FieldValue& read) {
  if (read.whole) return {};
  return QuotedExcerpt(text) + " gelesen als " + ShortestNumberText(read.value);
}

}  // namespace xyzwsv
