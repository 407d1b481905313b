#include "text/quoted_excerpt.h"

#include "text/utf8_text.h"
#include "text/visible_text.h"

namespace xyzwsv {

std::string QuotedExcerpt(std::string_view text) {
  const std::string_view shown = Utf8Prefix(text, kQuotedCharacters);
  return "\u201E" + VisibleText(shown) + (shown.size() < text.size() ? "\u2026" : "") + "\u201C";
}

}  // namespace xyzwsv
