/*
 * Fills lines greedily: a word joins the current line while it fits, otherwise it starts the next.
 */
#include "diagram/word_wrap.h"

#include "text/number_text.h"
#include "text/utf8_text.h"

namespace xyzwsv {

std::vector<std::string> WrapWords(std::string_view text, std::size_t maxCharacters) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find(' ', pos);
    const std::string_view word =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // Doubled blanks give empty words; skipping them leaves single blanks.
    if (word.empty()) continue;
    // The 1 is the joining blank: 3 + 1 + 3 fits a limit of 7. Without the empty test, an overlong
    // first word would push an empty line.
    if (!current.empty() &&
        Utf8CharacterCount(current) + 1 + Utf8CharacterCount(word) > maxCharacters) {
      lines.push_back(current);
      current.clear();
    }
    if (!current.empty()) current.push_back(' ');
    current.append(word);
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

}  // namespace xyzwsv
