#pragma once

#include <filesystem>
#include <string_view>

namespace xyzwsv {

// Writes content to the file `target` so that it is never left half written: into a new
// file beside it (same directory, so the same file system), then renamed over it. On any
// failure the old file is as it was and the new one is removed. A link is followed, so the
// file it names is replaced and the link kept. A target that exists but is no regular file
// (a device such as /dev/stdout, a pipe) cannot be replaced and is written directly.
// True on success.
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view content);

}  // namespace xyzwsv
