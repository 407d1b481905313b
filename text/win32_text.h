#pragma once

#include <string>
#include <string_view>

namespace xyzwsv {

// Windows only. Texts are UTF-8 inside the program and UTF-16 at the Win32 interface (the
// window's controls, the command line's arguments). Invalid sequences
// become U+FFFD, as MultiByteToWideChar and WideCharToMultiByte replace them.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace xyzwsv
