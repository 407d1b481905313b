#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace xyzwsv {

// File names arrive as UTF-8; the path type keeps them intact on every platform (on Windows
// it opens the file through its UTF-16 name).
std::filesystem::path PathFromUtf8(const std::string& name);

// Why a file could not be written, in words, for the common reasons (" (keine
// Schreibberechtigung)"); empty otherwise.
std::string ReasonText(const std::error_code& why);

// A command's picture or text: to `out` when outputPath is empty or "-", else into the file
// whole or not at all (WriteFileReplacing). A failure is named on `err` under the command's
// name ("diagram", "hue-page"). Returns the exit status.
int WriteCommandOutput(std::string_view command, const std::string& outputPath,
                       std::string_view content, std::ostream& out, std::ostream& err);

}  // namespace xyzwsv
