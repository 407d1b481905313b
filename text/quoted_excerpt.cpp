/*
 * Quotes a text for messages, cutting it before escaping, so the cut never splits an escape.
 */
#include "text/quoted_excerpt.h"

#include "text/utf8_text.h"
#include "text/visible_text.h"

namespace xyzwsv {

std::string QuotedExcerpt(std::string_view text) {
  return QuotedExcerpt(text, "\u201E", "\u201C");
}

std::string QuotedExcerpt(std::string_view text, std::string_view open, std::string_view close) {
  const std::string_view shown = Utf8Prefix(text, kQuotedCharacters);
  // Fewer bytes than text means something was cut; exactly 40 characters get no ellipsis.
  return std::string(open) + VisibleText(shown) + (shown.size() < text.size() ? "\u2026" : "") +
         std::string(close);
}

}  // namespace xyzwsv
