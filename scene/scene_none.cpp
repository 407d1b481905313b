#include "scene/scene_command.h"

// The scene command of a build without GDAL (the Windows cross build): it says so.

namespace xyzwsv {

int RunSceneWithoutHelper(std::ostream& err) {
  err << "xyzwsv-cli scene: Diese Ausgabe ist ohne GDAL gebaut und kann keine Rasterbilder "
         "lesen; scene gibt es in der Linux-Ausgabe.\n";
  return 1;
}

}  // namespace xyzwsv
