#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace xyzwsv {

// `xyzwsv-cli scene --sensor NAME INPUT -o OUTPUT.tif [--bands 1,2,...] [--threads N]`:
// a satellite scene of band reflectances, any raster GDAL reads, to Forel-Ule maps (see
// scene_gdal.cpp). args: the command line after the program name, "scene" first. Returns the
// exit status; messages in German on err. Only the helper program xyzwsv-scene has it
// (scene_main.cpp): GDAL stays out of xyzwsv-cli, which starts the helper for scene.
int RunSceneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What scene does in a build without the helper (the Windows one, the browser edition): says
// that the command is not part of it. Returns the exit status.
int RunSceneWithoutHelper(std::ostream& err);

// Whether this build has the scene command (GDAL was found and the helper is built).
bool SceneCommandAvailable();

// The help text's paragraph on scene (German), ending in a newline.
std::string SceneHelpText();

}  // namespace xyzwsv
