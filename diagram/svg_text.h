#pragma once

#include <string>
#include <string_view>

namespace xyzwsv {

// Small text helpers for writing SVG by hand.

// Appends every piece (anything that converts to std::string_view) to out, in order.
template <typename... Pieces>
void AppendPieces(std::string& out, const Pieces&... pieces) {
  (out.append(std::string_view(pieces)), ...);
}

// text with &, <, >, " and ' replaced by entities, fit for element text and attributes.
std::string XmlEscaped(std::string_view text);
// A coordinate or length in the picture: fixed-point with `decimals` digits, C conventions,
// a value that rounds to zero unsigned; a non-finite one (never drawn) as 0.
std::string SvgNumber(double value, int decimals = 2);

}  // namespace xyzwsv
