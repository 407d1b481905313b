#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

namespace xyzwsv {

// The helper programs hold the commands whose libraries are heavy to load: xyzwsv-scene
// (scene, GDAL) and xyzwsv-atlas (atlas, cairo). xyzwsv-cli replaces itself by them, so
// that every other command starts without those libraries.

// Where xyzwsv-cli looks for the helper program `helper`, first match wins, given the
// directory of the running xyzwsv-cli: the installed place (the libexec directory, reached
// from the bin directory by the relative path the build computed, so a relocated install
// works too), then beside the program (the build tree).
std::vector<std::filesystem::path> HelperProgramCandidates(const std::filesystem::path& programDir,
                                                           std::string_view helper);

// Runs `xyzwsv-cli COMMAND ...` (argv as main got it, argv[1] the command) by replacing this
// process with the program `helper`, same arguments and standard streams: its exit status,
// signals and terminal are then the command's own. Returns only on failure (the helper
// missing or not startable), with a German message on err and kExitFailure. POSIX only.
int StartHelperProgram(std::string_view helper, char** argv, std::ostream& err);

}  // namespace xyzwsv
