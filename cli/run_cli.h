#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace xyzwsv {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // unreadable or unwritable file, malformed batch line
inline constexpr int kExitUsage = 2;    // wrong command line

// Runs one command line (args without the program name, UTF-8) against the given streams:
// `in` is standard input (batch -), `out` standard output, `err` standard error. Files named
// on the command line are opened here in binary mode. Returns the exit status.
// The spectral locus must be loaded (LoadSpectralLocus) before.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace xyzwsv
