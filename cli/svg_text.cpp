/*
 * Prepares text and numbers for SVG markup with three independent functions that share no state:
 * one escapes, one formats coordinates, one breaks text into lines.
 */
#include "cli/svg_text.h"

#include <charconv>
#include <cmath>

namespace xyzwsv {

// Works in a single pass over the input, so the & of an inserted entity is not escaped again: "<"
// gives "&lt;", not "&amp;lt;".
std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string SvgNumber(double value, int decimals) {
  // The picture never places anything at a non-finite position; keep the file valid anyway.
  if (!std::isfinite(value)) value = 0;
  // The largest double has 309 digits before the point; with sign and point, 400 bytes leave room
  // for up to 89 decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // A value that rounds to zero prints unsigned ("-0.00" is valid, but odd).
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::vector<std::string> WrapWords(std::string_view text, std::size_t maxCharacters) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find(' ', pos);
    const std::string_view word =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // Leading, trailing and repeated blanks yield empty words, which are dropped.
    if (word.empty()) continue;
    // The 1 is the joining blank. With a limit of 7, "ab cd" (5) and "efg" (3) would need 9, so
    // "efg" starts a new line.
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
