#pragma once
// UTF-8 (the program's and the reports' texts) to and from UTF-16 (what Win32 carries).

#include <string>
#include <string_view>

std::string ToUtf8(std::wstring_view text);
std::wstring ToUtf16(std::string_view text);
