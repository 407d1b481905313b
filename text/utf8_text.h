#pragma once

#include <cstddef>
#include <string_view>

namespace xyzwsv {

// Characters of UTF-8 texts: one Unicode code point each, or one per maximal subpart of a
// byte sequence that is not well-formed UTF-8 (see utf8_text.cpp).

// Position just after the character that begins at `start` (< text.size()).
std::size_t Utf8CharacterEnd(std::string_view text, std::size_t start);
// The number of characters (not bytes) of text.
std::size_t Utf8CharacterCount(std::string_view text);
// The first `characters` characters of text (all of it when it is shorter), never cutting
// a character in two.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters);

}  // namespace xyzwsv
