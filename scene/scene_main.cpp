// Entry of xyzwsv-scene, the helper program that `xyzwsv-cli scene ARGS...` replaces itself
// by (cli/helper_program.h) with the same arguments and standard streams: the one program
// that links GDAL, so that the other commands start without its libraries. Called directly,
// it takes the same words with or without the leading "scene".
#include <iostream>
#include <string>
#include <vector>

#include "colorimetry/spectral_locus.h"
#include "scene/scene_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  xyzwsv::LoadSpectralLocus();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] != "scene") args.insert(args.begin(), "scene");
  const int status = xyzwsv::RunSceneCommand(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
