#pragma once

#include <string>
#include <string_view>

namespace xyzwsv {

// Text from the input as a message may show it on a terminal: every control character
// (C0 U+0000..U+001F, DEL U+007F, C1 U+0080..U+009F) and every byte that is no part of
// well-formed UTF-8 is written as \xNN, one per byte ("\x1b" for ESC, "\xc2\x9b" for the C1
// CSI), so that no escape sequence of the input reaches the terminal raw. Everything else,
// backslashes included, stays as it is.
std::string VisibleText(std::string_view text);

}  // namespace xyzwsv
