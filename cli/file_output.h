#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace xyzwsv {

// Writes content to the file `target` so that it is never left half written: into a new
// file beside it (same directory, so the same file system; a short hidden name), then
// renamed over it. On any failure the old file is as it was and the new one is removed, and
// so it is when SIGINT, SIGTERM or SIGHUP ends the program during the write. An existing
// file that the process may not write is refused, as the shell's ">" would refuse it; a
// replaced file keeps its mode, and its owner and group where the process may set them. A
// link is followed, so the file it names is replaced and the link kept. A directory is
// refused; a target that exists but is no regular file (a device such as /dev/stdout, a
// pipe) cannot be replaced and is written directly. True on success; false with the reason
// in `why` (errc::permission_denied, is_a_directory, filename_too_long,
// no_such_file_or_directory and the like).
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view content,
                        std::error_code& why);
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view content);

}  // namespace xyzwsv
