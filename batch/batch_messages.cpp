#include "batch/batch_messages.h"

#include "text/integer_text.h"
#include "text/quoted_excerpt.h"

namespace xyzwsv {

std::string ReadErrorMessage(std::int64_t lines) {
  return "Lesefehler nach Zeile " + IntegerText(lines) + ".";
}

std::string NotANumberMessage(std::string_view subject, std::string_view text) {
  return std::string(subject) + (text.empty() ? " ist leer, erwartet eine Zahl."
                                              : " ist keine Zahl: " + QuotedExcerpt(text));
}

}  // namespace xyzwsv
