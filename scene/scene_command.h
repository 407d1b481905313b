#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace xyzwsv {

// `xyzwsv-cli scene --sensor NAME INPUT -o OUTPUT.tif [--bands 1,2,...] [--threads N]`:
// a satellite scene of band reflectances, any raster GDAL reads, to Forel-Ule maps (see
// scene_gdal.cpp). args: the command line after the program name, "scene" first. Returns the
// exit status; messages in German on err. Builds without GDAL (the Windows one) say that the
// command is not part of them.
int RunSceneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether this build has the scene command (GDAL was found).
bool SceneCommandAvailable();

// The help text's paragraph on scene (German), ending in a newline.
std::string SceneHelpText();

}  // namespace xyzwsv
