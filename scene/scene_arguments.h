#pragma once

#include <string>
#include <vector>

#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

// The scene command's arguments taken apart.
struct SceneArguments {
  bool help = false;
  const SensorTable* sensor = nullptr;  // --sensor NAME
  std::string input;                    // INPUT: a file or any name GDAL opens
  std::string output;                   // -o OUTPUT.tif
  std::vector<int> bands;               // --bands 1,2,...: 1-based, in the sensor's band order
  int threads = 0;                      // --threads N; 0: every core
};

// args after "scene". True with `parsed` filled, or false with a German message in error.
bool ParseSceneArguments(const std::vector<std::string>& args, SceneArguments& parsed,
                         std::string& error);

}  // namespace xyzwsv
