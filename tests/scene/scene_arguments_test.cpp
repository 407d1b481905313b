#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colorimetry/sensor_route.h"
#include "scene/band_choice.h"
#include "scene/scene_arguments.h"

namespace xyzwsv {
namespace {

TEST(SceneArguments, TakesTheOptionsInAnyOrder) {
  SceneArguments parsed;
  std::string error;
  ASSERT_TRUE(ParseSceneArguments(
      {"-o", "out.tif", "in.nc", "--bands", "4,3,2,1", "--sensor", "MSI_20m", "--threads", "3"},
      parsed, error))
      << error;
  EXPECT_EQ(parsed.sensor, FindSensorTable("MSI_20m"));
  EXPECT_EQ(parsed.input, "in.nc");
  EXPECT_EQ(parsed.output, "out.tif");
  EXPECT_EQ(parsed.bands, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(parsed.threads, 3);
  // "--" makes an input that looks like an option a name.
  SceneArguments dashed;
  ASSERT_TRUE(
      ParseSceneArguments({"--sensor", "OLI", "-o", "a.tif", "--", "-in.tif"}, dashed, error));
  EXPECT_EQ(dashed.input, "-in.tif");
}

TEST(SceneArguments, RefusesWhatCannotBeMeant) {
  const std::vector<std::vector<std::string>> wrong = {
      {"--sensor", "OLCI", "in.tif"},                                      // no output
      {"--sensor", "OLCI", "in.tif", "-o", "-"},                           // a raster on stdout
      {"in.tif", "-o", "out.tif"},                                         // no sensor
      {"--sensor", "olci", "in.tif", "-o", "out.tif"},                     // names are exact
      {"--sensor", "OLI", "in.tif", "-o", "out.tif", "--bands", "1,2,3"},  // OLI has 4
      {"--sensor", "OLI", "in.tif", "-o", "out.tif", "--bands", "1,2,,3"},
      {"--sensor", "OLI", "in.tif", "-o", "out.tif", "--bands", "0,1,2,3"},
      {"--sensor", "OLI", "in.tif", "-o", "out.tif", "--threads", "0"},
      {"--sensor", "OLI", "in.tif", "-o", "out.tif", "--threads"},
      {"--sensor", "OLI", "in.tif", "-o", "out.tif", "--white", "D65"},  // hue angles need E
      {"--sensor", "OLI", "in.tif", "other.tif", "-o", "out.tif"},
      {"--sensor", "OLI", "in.tif", "-o", "a.tif", "-o", "b.tif"},
  };
  for (const auto& args : wrong) {
    SceneArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseSceneArguments(args, parsed, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(BandChoice, FindsTheSensorsBandsWithin1Nm) {
  const SensorTable& msi = *FindSensorTable("MSI_20m");  // 490, 560, 665, 705
  using Nm = std::optional<double>;
  std::vector<int> chosen;
  std::string error;
  // In another order, with bands the sensor has not, one of them without a wavelength.
  const Nm named[] = {705.5, 443, std::nullopt, 665, 559, 490};
  ASSERT_TRUE(ChooseSensorBands(msi, named, {}, chosen, error)) << error;
  EXPECT_EQ(chosen, (std::vector<int>{5, 4, 3, 0}));
  // A band more than 1 nm off is none of the sensor's.
  const Nm off[] = {490, 561.5, 665, 705};
  EXPECT_FALSE(ChooseSensorBands(msi, off, {}, chosen, error));
  EXPECT_NE(error.find("560 nm"), std::string::npos) << error;
  // By number: unnamed bands are taken as given, a named band must be the right one.
  const Nm unnamed[] = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  const int order[] = {4, 3, 2, 1};
  ASSERT_TRUE(ChooseSensorBands(msi, unnamed, order, chosen, error)) << error;
  EXPECT_EQ(chosen, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(ChooseSensorBands(msi, named, order, chosen, error));
  const int beyond[] = {1, 2, 3, 7};
  EXPECT_FALSE(ChooseSensorBands(msi, named, beyond, chosen, error));
}

}  // namespace
}  // namespace xyzwsv
