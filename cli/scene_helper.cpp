/*
 * Replaces the running process with a helper program looked up relative to its own executable.
 * StartSceneHelper asks the kernel for that executable, derives the candidate paths from its
 * directory and tries them in order, so control comes back only with a failure status and a
 * message on err.
 */
#include "cli/scene_helper.h"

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
  // With the error_code overload a failed read gives an empty path instead of an exception.
  program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return !ec && !program.empty();
}

}  // namespace

std::vector<std::filesystem::path> SceneHelperCandidates(const std::filesystem::path& programDir) {
  // XYZWSV_SCENE_HELPER_FROM_BINDIR: the relative path bindir -> libexecdir/xyzwsv, from CMake.
  return {(programDir / XYZWSV_SCENE_HELPER_FROM_BINDIR / "xyzwsv-scene").lexically_normal(),
          programDir / "xyzwsv-scene"};
}

int StartSceneHelper(char** argv, std::ostream& err) {
  std::filesystem::path program;
  if (!RunningProgram(program)) {
    err << "xyzwsv-cli scene: Der eigene Programmpfad ist nicht lesbar (/proc/self/exe); das "
           "Hilfsprogramm xyzwsv-scene kann nicht gefunden werden.\n";
    return kExitFailure;
  }
  const std::vector<std::filesystem::path> candidates =
      SceneHelperCandidates(program.parent_path());
  for (const std::filesystem::path& helper : candidates) {
    // Only a candidate that cannot be executed is skipped; the first executable one is started or
    // ends the search with an error.
    if (access(helper.c_str(), X_OK) != 0) continue;
    std::string helperName = helper.string();
    // The helper sees its own path as argv[0], while "scene" stays in argv[1].
    argv[0] = helperName.data();
    execv(helperName.c_str(), argv);
    // Saved at once, because writing to err may change errno.
    const int error = errno;
    err << "xyzwsv-cli scene: Das Hilfsprogramm \u201E" << VisibleText(helperName)
        << "\u201C lässt sich nicht starten (errno " << IntegerText(error) << ").\n";
    return kExitFailure;
  }
  err << "xyzwsv-cli scene: Das Hilfsprogramm xyzwsv-scene fehlt; gesucht als";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    err << (i == 0 ? " \u201E" : " und \u201E") << VisibleText(candidates[i].string()) << "\u201C";
  }
  err << ". Die Installation ist unvollständig.\n";
  return kExitFailure;
}

}  // namespace xyzwsv
