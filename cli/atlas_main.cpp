// Entry of xyzwsv-atlas, the helper program that `xyzwsv-cli atlas ARGS...` replaces itself
// by (cli/helper_program.h) with the same arguments and standard streams: the one program
// that links cairo, for the atlas as PDF, so that the other commands start without the
// libraries cairo loads. The atlas command is xyzwsv-cli's own (run_cli.h), messages and
// all. Called directly, it takes the same words with or without the leading "atlas".
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "colorimetry/spectral_locus.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  xyzwsv::LoadSpectralLocus();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] != "atlas") args.insert(args.begin(), "atlas");
  const int status = xyzwsv::RunCli(args, std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
