/*
 * Each call of RunCliOn gives RunCli fresh streams, so no output carries over from one run to the
 * next, and returns the status and both texts by value.
 */
#pragma once

// Runs the command line in-process on string streams.

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

namespace xyzwsv::testing_support {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline CliRun RunCliOn(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  CliRun run;
  run.status = RunCli(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace xyzwsv::testing_support
