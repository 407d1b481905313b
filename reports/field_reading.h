#pragma once

#include <string>
#include <string_view>

#include "text/number_text.h"

namespace xyzwsv {

// The note beside an input field whose text is not wholly a number, saying what was read
// (German, UTF-8): „3o“ gelesen als 3. The number is the value's shortest exact text, the
// field's text quoted as messages quote it (QuotedExcerpt). Empty when `read` took the whole
// text: a well-formed number needs no note. `read` is ReadWholeNumberField(text).
std::string FieldReadingNote(std::string_view text, const FieldValue& read);

}  // namespace xyzwsv
