/*
 * Takes the scene command's arguments apart in one pass, then checks what can only be judged at
 * the end. The loop fills SceneArguments and stops at the first error or at a help option.
 * Required arguments and the number of bands are tested after the loop, so options and input may
 * come in any order.
 */
#include "scene/scene_arguments.h"

#include <optional>
#include <string_view>

#include "colorimetry/sensor_route.h"
#include "text/integer_text.h"
#include "text/visible_text.h"

namespace xyzwsv {
namespace {

constexpr int kMaxSceneThreads = 256;
constexpr int kMaxBandNumber = 100000;

// "1,2,5": band numbers, comma-separated.
bool ParseBandList(std::string_view text, std::vector<int>& bands) {
  bands.clear();
  while (true) {
    const std::size_t comma = text.find(',');
    const std::optional<int> band = ParseCount(text.substr(0, comma), kMaxBandNumber);
    if (!band) return false;
    bands.push_back(*band);
    // Without a comma the piece just parsed was the rest of the text, so the list is complete.
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

// Expects a freshly constructed `parsed`: repeated options are recognised by fields that no longer
// hold their defaults. On failure it may be partly filled.
bool ParseSceneArguments(const std::vector<std::string>& args, SceneArguments& parsed,
                         std::string& error) {
  bool outputGiven = false;
  bool valuesOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!valuesOnly && (arg == "-h" || arg == "--help")) {
      parsed.help = true;
      // Returns before the required arguments are checked, so the caller must test help before
      // using sensor, which may still be null.
      return true;
    }
    const bool takesValue =
        !valuesOnly && (arg == "-o" || arg == "--sensor" || arg == "--bands" || arg == "--threads");
    if (takesValue && i + 1 >= args.size()) {
      error = "Nach " + arg + " fehlt der Wert.";
      return false;
    }
    if (takesValue) {
      // The next argument is consumed whatever it looks like: in "-o --help" the output is named
      // "--help".
      const std::string& value = args[++i];
      if (arg == "-o") {
        if (outputGiven || value.empty() || value == "-") {
          error = outputGiven
                      ? "Die Option -o ist mehrfach angegeben."
                      : "scene schreibt eine Datei: -o DATEI.tif, nicht die Standardausgabe.";
          return false;
        }
        parsed.output = value;
        outputGiven = true;
      } else if (arg == "--sensor") {
        if (parsed.sensor != nullptr) {
          error = "Die Option --sensor ist mehrfach angegeben.";
          return false;
        }
        parsed.sensor = FindSensorTable(value);
        if (parsed.sensor == nullptr) {
          error = "Unbekannter Sensor \u201E" + VisibleText(value) + "\u201C; bekannt sind " +
                  SensorNameList() + ".";
          return false;
        }
      } else if (arg == "--bands") {
        if (!parsed.bands.empty() || !ParseBandList(value, parsed.bands)) {
          error = parsed.bands.empty() ? "--bands erwartet Bandnummern ab 1, durch Kommas "
                                         "getrennt (1,2,3)."
                                       : "Die Option --bands ist mehrfach angegeben.";
          return false;
        }
      } else {
        const std::optional<int> threads = ParseCount(value, kMaxSceneThreads);
        // 0 means not given yet, the same value that later stands for using every core.
        if (parsed.threads != 0 || !threads) {
          error = "--threads erwartet eine ganze Zahl von 1 bis " + IntegerText(kMaxSceneThreads) +
                  " (einmal).";
          return false;
        }
        parsed.threads = *threads;
      }
    } else if (!valuesOnly && arg == "--") {
      // After "--" a name with a leading dash counts as the input, as in "-- -a.tif".
      valuesOnly = true;
    } else if (!valuesOnly && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this test and is taken as the input.
      error = "Unbekannte Option \u201E" + VisibleText(arg) + "\u201C bei scene.";
      return false;
    } else if (parsed.input.empty()) {
      parsed.input = arg;
    } else {
      error = "scene liest genau eine Eingabe; zu viel: \u201E" + VisibleText(arg) + "\u201C.";
      return false;
    }
  }
  // Must come before the band count check, which dereferences sensor.
  if (parsed.sensor == nullptr || parsed.input.empty() || !outputGiven) {
    error = "scene braucht --sensor NAME, die Eingabe und -o DATEI.tif.";
    return false;
  }
  // ChooseSensorBands reads one number per sensor band without checking the length, so a list of
  // another size has to be refused here. An empty list passes and means choosing by wavelength.
  if (!parsed.bands.empty() && static_cast<int>(parsed.bands.size()) != parsed.sensor->bandCount) {
    error = "--bands nennt " + IntegerText(static_cast<std::int64_t>(parsed.bands.size())) +
            " Bänder, " + parsed.sensor->name + " hat " + IntegerText(parsed.sensor->bandCount) +
            ".";
    return false;
  }
  return true;
}

}  // namespace xyzwsv
