/*
 * Builds messages from templates picked by code and language: the helpers turn counts and input
 * text into facts, which ReaderMessage puts in place of numbered placeholders.
 */
#include "batch/batch_messages.h"

#include "text/integer_text.h"
#include "text/quoted_excerpt.h"

namespace xyzwsv {

std::string ReaderMessage(ReaderText code, Language language,
                          std::initializer_list<std::string_view> facts) {
  const std::string_view text = ReaderTextOf(code, language);
  std::string message;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Placeholders count from 1, so "{1}" gives index 0. Text that is no placeholder gives
    // facts.size(), and "{0}" wraps to a huge unsigned value; both fail the test below and are
    // copied as they stand.
    const std::size_t n = i + 2 < text.size() && text[i] == '{' && text[i + 2] == '}'
                              ? static_cast<std::size_t>(text[i + 1] - '1')
                              : facts.size();
    if (n < facts.size()) {
      // An inserted fact is not scanned again, so a "{1}" inside quoted input stays as text.
      message.append(facts.begin()[n]);
      // The loop's own increment passes the third character.
      i += 2;
    } else {
      message.push_back(text[i]);
    }
  }
  return message;
}

std::string ReadErrorMessage(std::int64_t lines, Language language) {
  return ReaderMessage(ReaderText::kReadError, language, {IntegerText(lines)});
}

std::string LinePlace(std::int64_t line, Language language) {
  return ReaderMessage(ReaderText::kLine, language, {IntegerText(line)});
}

std::string FieldCountText(std::int64_t count, Language language) {
  // Zero takes the plural text.
  return count == 1 ? std::string(ReaderTextOf(ReaderText::kOneField, language))
                    : ReaderMessage(ReaderText::kFields, language, {IntegerText(count)});
}

std::string QuotedIn(std::string_view text, Language language) {
  return language == Language::kEnglish ? QuotedExcerpt(text, "\u201C", "\u201D")
                                        : QuotedExcerpt(text);
}

std::string NotANumberMessage(std::string_view subject, std::string_view text, Language language) {
  return text.empty() ? ReaderMessage(ReaderText::kEmptyNotANumber, language, {subject})
                      : ReaderMessage(ReaderText::kNotANumber, language,
                                      {subject, QuotedIn(text, language)});
}

}  // namespace xyzwsv
