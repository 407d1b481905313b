#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xyzwsv {

// Number text under the C numeric conventions (point, no grouping), independent of locale.
// Texts are UTF-8; widths and lengths count characters.

// value with exactly `decimals` (clamped to 0..512) digits after the point, correctly
// rounded, ties to even; "+Infinity", "-Infinity", "NaN"; an exact zero prints unsigned.
std::string FormatFixed(double value, int decimals);
// value as d.ddde+xx with `decimals` (clamped to 0..512) digits after the point, correctly
// rounded, ties to even; non-finite values and zero as FormatFixed writes them.
std::string FormatScientific(double value, int decimals);
// text right-aligned in exactly `width` characters (cut on the right when longer).
std::string PadLeft(std::string_view text, int width);
// text without leading and trailing blanks (U+0020 only).
std::string TrimSpaces(std::string_view text);
// text without leading and trailing blanks (spaces and tabs), as the command line trims.
std::string_view TrimBlanks(std::string_view text);
// every non-overlapping occurrence of find replaced, scanning left to right.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// C strtod semantics (longest valid prefix, 0 when none) plus the words
// "+Infinity", "-Infinity" and "NaN" as whole texts, any letter case.
double ParseReal(std::string_view text);
// The whole text, blanks (spaces and tabs) at both ends aside, as one number of ParseReal's
// grammar; nothing when it is empty or anything else stands beside the number ("5 kg").
std::optional<double> ParseWholeReal(std::string_view text);
// An input field's text: blanks trimmed, decimal comma turned into a point, ParseReal.
double ReadNumberField(std::string_view text);
// ReadNumberField's value and, from the same scan, whether that number is the whole text as
// ParseWholeReal reads it: what a field read and whether it read all of the field.
struct FieldValue {
  double value = 0;
  bool whole = false;
};
FieldValue ReadWholeNumberField(std::string_view text);

}  // namespace xyzwsv
