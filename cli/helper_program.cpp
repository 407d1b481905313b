/*
 * Replaces the running process with a separate helper executable. StartHelperProgram reads the
 * program's own path, derives two candidate paths from its directory and calls execv on the first
 * that is executable. Control comes back only on failure, after a message on err.
 */
#include "cli/helper_program.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/run_cli.h"
#include "text/integer_text.h"
#include "text/visible_text.h"

namespace xyzwsv {
namespace {

// The running program's own file, from the kernel (not argv[0], which a PATH search or the
// caller may have made anything).
bool RunningProgram(std::filesystem::path& program) {
  std::error_code ec;
  program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return !ec && !program.empty();
}

}  // namespace

// With programDir /usr/bin and a relative path of ../libexec/xyzwsv, the first entry becomes
// /usr/libexec/xyzwsv/ plus the helper name. The ".." is folded as text, without looking at the
// disk.
std::vector<std::filesystem::path> HelperProgramCandidates(const std::filesystem::path& programDir,
                                                           std::string_view helper) {
  // XYZWSV_HELPER_FROM_BINDIR: the relative path bindir -> libexecdir/xyzwsv, from CMake.
  return {(programDir / XYZWSV_HELPER_FROM_BINDIR / helper).lexically_normal(),
          programDir / helper};
}

int StartHelperProgram(std::string_view helper, char** argv, std::ostream& err) {
  const std::string_view command = argv[1];
  std::filesystem::path program;
  if (!RunningProgram(program)) {
    err << "xyzwsv-cli " << command
        << ": Der eigene Programmpfad ist nicht lesbar (/proc/self/exe); das Hilfsprogramm "
        << helper << " kann nicht gefunden werden.\n";
    return kExitFailure;
  }
  const std::vector<std::filesystem::path> candidates =
      HelperProgramCandidates(program.parent_path(), helper);
  for (const std::filesystem::path& candidate : candidates) {
    // A candidate that is absent or not executable gives way to the next; once one passes, a
    // failed execv ends the search.
    if (access(candidate.c_str(), X_OK) != 0) continue;
    std::string helperPath = candidate.string();
    // execv takes mutable strings, hence data(); helperPath must stay alive and unchanged until
    // the call.
    argv[0] = helperPath.data();
    execv(helperPath.c_str(), argv);
    // Saved at once, because the string building and stream output below may overwrite errno.
    const int error = errno;
    err << "xyzwsv-cli " << command << ": Das Hilfsprogramm \u201E" << VisibleText(helperPath)
        << "\u201C lässt sich nicht starten (errno " << IntegerText(error) << ").\n";
    return kExitFailure;
  }
  err << "xyzwsv-cli " << command << ": Das Hilfsprogramm " << helper << " fehlt; gesucht als";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    err << (i == 0 ? " \u201E" : " und \u201E") << VisibleText(candidates[i].string()) << "\u201C";
  }
  err << ". Die Installation ist unvollständig.\n";
  return kExitFailure;
}

}  // namespace xyzwsv
