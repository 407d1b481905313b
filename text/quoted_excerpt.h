#pragma once

#include <string>
#include <string_view>

namespace xyzwsv {

// Longest field text a message quotes in full; a longer one is cut to this many characters.
inline constexpr std::size_t kQuotedCharacters = 40;

// text in German quotation marks („…“) for a message, cut on a character boundary (with an
// ellipsis) when longer than kQuotedCharacters, its control characters escaped (\x1b): the
// message goes to the terminal and, the same, into the CSV.
std::string QuotedExcerpt(std::string_view text);
// The same between other quotation marks (English “…”).
std::string QuotedExcerpt(std::string_view text, std::string_view open, std::string_view close);

}  // namespace xyzwsv
