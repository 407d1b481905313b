#include "diagram/svg_text.h"

#include <cmath>

#include "text/number_text.h"

namespace xyzwsv {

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
  std::string text = FormatFixed(value, decimals);
  // A value that rounds to zero prints unsigned ("-0.00" is valid, but odd).
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace xyzwsv
