#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reports/utf8_text.h"

namespace xyzwsv {

// Small text helpers for writing SVG by hand (Utf8CharacterCount comes with utf8_text.h).

// Appends every piece (anything that converts to std::string_view) to out, in order.
template <typename... Pieces>
void AppendPieces(std::string& out, const Pieces&... pieces) {
  (out.append(std::string_view(pieces)), ...);
}

// text with &, <, >, " and ' replaced by entities, fit for element text and attributes.
std::string XmlEscaped(std::string_view text);
// A coordinate or length in the picture: fixed-point with `decimals` digits, C conventions.
std::string SvgNumber(double value, int decimals = 2);
// text broken at blanks into lines of at most maxCharacters UTF-8 characters (a longer
// word stands alone on its line).
std::vector<std::string> WrapWords(std::string_view text, std::size_t maxCharacters);

}  // namespace xyzwsv
