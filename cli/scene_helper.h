#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

namespace xyzwsv {

// Where xyzwsv-cli looks for its helper program xyzwsv-scene, first match wins, given the
// directory of the running xyzwsv-cli: the installed place (the libexec directory, reached
// from the bin directory by the relative path the build computed, so a relocated install
// works too), then beside the program (the build tree).
std::vector<std::filesystem::path> SceneHelperCandidates(const std::filesystem::path& programDir);

// Runs `xyzwsv-cli scene ...` (argv as main got it, argv[1] == "scene") by replacing this
// process with xyzwsv-scene, same arguments and standard streams: its exit status, signals
// and terminal are then the command's own. Returns only on failure (the helper missing or
// not startable), with a German message on err and kExitFailure. POSIX only.
int StartSceneHelper(char** argv, std::ostream& err);

}  // namespace xyzwsv
