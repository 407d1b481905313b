#include "text/visible_text.h"

#include "text/utf8_text.h"

namespace xyzwsv {
namespace {

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
}

// Whether the character text[start, end) (as Utf8CharacterEnd cut it) must not be shown raw.
bool MustEscape(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F || lead >= 0x80;
  // U+0080..U+009F are C2 80..C2 9F; an ill-formed sequence was cut before its end.
  const auto second = static_cast<unsigned char>(character[1]);
  const std::size_t expected = lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
  return character.size() != expected || (lead == 0xC2 && second <= 0x9F);
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string visible;
  visible.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = Utf8CharacterEnd(text, i);
    const std::string_view character = text.substr(i, end - i);
    if (MustEscape(character)) {
      AppendEscapedBytes(visible, character);
    } else {
      visible.append(character);
    }
    i = end;
  }
  return visible;
}

}  // namespace xyzwsv
