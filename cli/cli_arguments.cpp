/*
 * Turns the words of a command line into a filled CliArguments, or into one German error sentence.
 * Help and version are looked for first, then the first word selects the command, and one
 * left-to-right loop sorts the remaining words into options and plain values. Each option is
 * checked on the spot for being allowed with the command, being given once and having a usable
 * value. Rules that depend on several options or on the number of values wait until the loop has
 * ended, because options may come in any order. The first failure stops everything, so error holds
 * a single message.
 */
#include "cli/cli_arguments.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/sensor_route.h"
#include "colorimetry/white_points.h"
#include "diagram/hue_page.h"
#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/visible_text.h"

namespace xyzwsv {
namespace {

// Matches exactly, so "Report" is not a command. On false, command keeps the value it had. A
// command added here also needs its place in CheckValueCount, CheckNumberValues and ValueSlots,
// whose default branches otherwise let it through without count or number checks and give it no
// slots after "--".
bool CommandFromWord(std::string_view word, CliCommand& command) {
  if (word == "report") {
    command = CliCommand::kReport;
  } else if (word == "reference-tests") {
    command = CliCommand::kReferenceTests;
  } else if (word == "batch") {
    command = CliCommand::kBatch;
  } else if (word == "diagram") {
    command = CliCommand::kDiagram;
  } else if (word == "spectrum") {
    command = CliCommand::kSpectrum;
  } else if (word == "colour") {
    command = CliCommand::kColour;
  } else if (word == "hue-page") {
    command = CliCommand::kHuePage;
  } else if (word == "atlas") {
    command = CliCommand::kAtlas;
  } else if (word == "uncertainty") {
    command = CliCommand::kUncertainty;
  } else {
    return false;
  }
  return true;
}

// Judges the number of plain values per command, after all options are read. The word is passed in
// because report and diagram share one message, which names the command as typed.
bool CheckValueCount(const CliArguments& parsed, std::string_view word, std::string& error) {
  const std::size_t count = parsed.values.size();
  switch (parsed.command) {
    case CliCommand::kReport:
    case CliCommand::kDiagram:
      if (count == 3) return true;
      error = std::string(word) + " erwartet genau drei Werte X Y Z, angegeben: " +
              IntegerText(static_cast<std::int64_t>(count)) + ".";
      return false;
    case CliCommand::kReferenceTests:
      if (count == 0) return true;
      error = "reference-tests erwartet keine Werte.";
      return false;
    case CliCommand::kBatch:
      // No value is accepted too: "batch" alone passes, and so does one file name or "-".
      if (count <= 1) return true;
      error = "batch erwartet höchstens eine Datei (oder - für die Standardeingabe).";
      return false;
    case CliCommand::kSpectrum:
      if (count >= 1) return true;
      error = "spectrum erwartet mindestens eine Datei (oder - für die Standardeingabe).";
      return false;
    case CliCommand::kColour:
      if (count == 3) return true;
      error = "colour erwartet genau drei Werte Lambda W S, angegeben: " +
              IntegerText(static_cast<std::int64_t>(count)) + ".";
      return false;
    case CliCommand::kHuePage:
      if (count == 1) return true;
      error = "hue-page erwartet genau einen Wert, die Wellenlänge Lambda, angegeben: " +
              IntegerText(static_cast<std::int64_t>(count)) + ".";
      return false;
    case CliCommand::kAtlas:
      // Unlike the other commands here, atlas also needs an option: without -o, or with "-o -",
      // the call is refused. The count is judged first, so "atlas 5" is told about the value
      // rather than about the missing path.
      if (count != 0) {
        error = "atlas erwartet keine Werte.";
        return false;
      }
      if (parsed.outputPath.empty() || parsed.outputPath == "-") {
        error = "atlas erwartet -o DATEI.pdf oder -o ORDNER.";
        return false;
      }
      return true;
    case CliCommand::kUncertainty:
      // The rule for uncertainty depends on its own options as well as on the count, so it is
      // decided there, and that function supplies the error text.
      return CheckUncertaintyArguments(parsed.uncertainty, count, error);
    default:
      return true;
  }
}

// The three values of report and diagram must each be one number (a decimal comma allowed),
// or the command would characterise a colour other than the one meant.
bool CheckNumberValues(const CliArguments& parsed, std::string& error) {
  const char* const colourNames[] = {"X", "Y", "Z"};
  const char* const contentsNames[] = {"Lambda", "W", "S"};
  // Points at the names used in error messages, indexed by the value's position. CheckValueCount
  // must have passed before: it limits report, diagram and colour to indexes 0 to 2 and hue-page
  // to index 0, "Lambda".
  const char* const* names = nullptr;
  switch (parsed.command) {
    case CliCommand::kReport:
    case CliCommand::kDiagram:
    case CliCommand::kUncertainty:
      names = colourNames;
      break;
    case CliCommand::kColour:
    case CliCommand::kHuePage:
      names = contentsNames;
      break;
    default:
      // The values of batch and spectrum are file names, and those must not be tested as numbers.
      return true;
  }
  for (std::size_t i = 0; i < parsed.values.size(); ++i) {
    const std::string& value = parsed.values[i];
    // The comma is replaced only in a copy for this test: "12,5" is checked as "12.5" but stays
    // "12,5" in parsed.values, so whoever reads the values later must accept the comma as well.
    if (ParseWholeReal(ReplaceAll(value, ",", "."))) continue;
    error =
        std::string(names[i]) + (TrimBlanks(value).empty()
                                     ? " ist leer, erwartet eine Zahl."
                                     : " ist keine Zahl: \u201E" + VisibleText(value) + "\u201C.");
    return false;
  }
  return true;
}

// How many value words a command takes at most: "--" turns that many of the remaining words
// into values (the three of report and diagram, batch's file, every word for spectrum).
std::size_t ValueSlots(CliCommand command, std::size_t words) {
  switch (command) {
    case CliCommand::kReport:
    case CliCommand::kDiagram:
    case CliCommand::kColour:
    case CliCommand::kUncertainty:
      return 3;
    case CliCommand::kBatch:
    case CliCommand::kHuePage:
      return 1;
    case CliCommand::kSpectrum:
      // The total word count is more than can still follow "--", so every later word becomes a
      // file name, even one that looks like an option.
      return words;
    default:
      return 0;
  }
}

// The commands that characterise, and so take --white and --observer.
bool Characterises(CliCommand command) {
  return command == CliCommand::kReport || command == CliCommand::kBatch ||
         command == CliCommand::kDiagram || command == CliCommand::kSpectrum ||
         command == CliCommand::kUncertainty;
}

// VALUE of --white: a name of the white-point table, or "x,y" with two whole numbers.
bool ParseWhitePoint(std::string_view text, CliArguments& parsed) {
  // Names are tried before the pair and must match in upper and lower case. A match sets only
  // whiteName; a pair sets only whiteX and whiteY.
  for (const NamedWhitePoint& white : kWhitePoints) {
    if (white.name == text) {
      parsed.whiteName = std::string(text);
      return true;
    }
  }
  const std::size_t comma = text.find(',');
  // Exactly one comma may occur, since it separates x from y. "0.3127,0.329" splits into 0.3127
  // and 0.329, while "0,3127,0,329" with decimal commas has three and is refused.
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    return false;
  }
  const std::optional<double> x = ParseWholeReal(text.substr(0, comma));
  const std::optional<double> y = ParseWholeReal(text.substr(comma + 1));
  // Both halves must be numbers before either is stored, so a bad y does not leave a new x behind.
  if (!x || !y) return false;
  parsed.whiteX = *x;
  parsed.whiteY = *y;
  return true;
}

// Checks the option word `arg` at i: allowed for the command, given once, followed by a value.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t i, bool allowed, bool given,
                     std::string_view what, std::string& error) {
  const std::string& arg = args[i];
  if (!allowed) {
    error = "Die Option " + arg +
            (arg == "--illuminant"
                 ? " gibt es nur bei spectrum."
                 : " gibt es nur bei report, batch, diagram, spectrum und uncertainty.");
    return false;
  }
  if (given) {
    error = "Die Option " + arg + " ist mehrfach angegeben.";
    return false;
  }
  if (i + 1 >= args.size()) {
    error = "Nach " + arg + " fehlt " + std::string(what) + ".";
    return false;
  }
  return true;
}

// The options of a user's table and of the CSV written: --separator, --csv, --digits (batch
// and spectrum) and --keep (batch), each once, with its value.
bool TakeTableOption(const std::vector<std::string>& args, std::size_t i, CliArguments& parsed,
                     std::vector<std::string>& given, std::string& error) {
  const std::string& arg = args[i];
  const bool batchOnly = arg == "--keep";
  // --keep is refused for every command but batch, the other three for every command but batch and
  // spectrum.
  if (parsed.command != CliCommand::kBatch &&
      (batchOnly || parsed.command != CliCommand::kSpectrum)) {
    error = "Die Option " + arg +
            (batchOnly ? " gibt es nur bei batch." : " gibt es nur bei batch und spectrum.");
    return false;
  }
  for (const std::string& name : given) {
    if (name == arg) {
      error = "Die Option " + arg + " ist mehrfach angegeben.";
      return false;
    }
  }
  // Noted before the value is checked, which does no harm because a bad value ends the parsing
  // anyway.
  given.push_back(arg);
  if (i + 1 >= args.size()) {
    error = "Nach " + arg + " fehlt " +
            (arg == "--separator" ? "das Trennzeichen (tab, comma oder semicolon)."
             : arg == "--keep"    ? "die Auswahl (all, none oder Spaltennamen mit Komma)."
             : arg == "--csv"     ? "die Schreibweise (de oder en)."
                                  : "die Zahl der Nachkommastellen (0 bis 17).");
    return false;
  }
  const std::string& value = args[i + 1];
  const std::string shown = "\u201E" + VisibleText(value) + "\u201C";
  if (arg == "--separator") {
    if (!ParseSeparatorChoice(value, parsed.separator)) {
      error = "--separator erwartet tab, comma oder semicolon, angegeben: " + shown + ".";
      return false;
    }
  } else if (arg == "--keep") {
    if (value.empty()) {
      error = "--keep erwartet all, none oder Spaltennamen mit Komma getrennt.";
      return false;
    }
    // Column names are stored as typed; only an empty selection is refused here.
    parsed.keep = value;
  } else if (arg == "--csv") {
    if (!ParseCsvStyle(value, parsed.csvFormat)) {
      error =
          "--csv erwartet de (Semikolon, Dezimalkomma) oder en (Komma, Dezimalpunkt), "
          "angegeben: " +
          shown + ".";
      return false;
    }
  } else {
    int digits = 0;
    const auto read = std::from_chars(value.data(), value.data() + value.size(), digits);
    // The whole word must be consumed: "3x" stops before its end and fails, as do "", "+3" and a
    // number too large for int. "-1" is read as a number and fails on the range. The messages
    // spell out 17, so they must change together with kMaxCsvDigits.
    if (value.empty() || read.ec != std::errc{} || read.ptr != value.data() + value.size() ||
        digits < 0 || digits > kMaxCsvDigits) {
      error = "--digits erwartet eine ganze Zahl von 0 bis 17, angegeben: " + shown + ".";
      return false;
    }
    parsed.csvFormat.digits = digits;
  }
  return true;
}

// Options that do not go together, checked once all are read.
bool CheckCombinations(const CliArguments& parsed, bool illuminantGiven, std::string& error) {
  if (illuminantGiven && parsed.emission) {
    error =
        "--illuminant gilt für Remissions- und Transmissionsgrade, nicht mit --emission (eine "
        "Lichtquelle ist selbst die Beleuchtung).";
    return false;
  }
  // --white counts as soon as it is given, even as "--white E", whereas the observer is compared
  // by value, so "--observer 2" is accepted beside --sensor. The same holds for --u and
  // --from-contents below.
  if (!parsed.sensor.empty() && (parsed.whiteGiven || parsed.observer != Observer::kTwoDegree)) {
    error =
        "--sensor rechnet mit Weißpunkt E und dem 2°-Normalbeobachter (darauf sind Farbtonwinkel "
        "und Forel-Ule-Klasse bezogen), nicht mit --white oder --observer.";
    return false;
  }
  // These options are compared with their neutral values rather than tracked as given, so "--keep
  // all" passes with --from-contents.
  if (parsed.fromContents && (parsed.separator != SeparatorChoice::kRecognised ||
                              parsed.keep != "all" || !parsed.csvFormat.IsDefault())) {
    error =
        "--from-contents liest und schreibt seine eigene Tabelle, ohne --separator, --keep, "
        "--csv oder --digits.";
    return false;
  }
  const UncertaintyArguments& u = parsed.uncertainty;
  // The loop accepts these three options for batch without looking for --uncertainty, which may
  // come later on the line. Whether it did come is settled here.
  if (parsed.command == CliCommand::kBatch && !parsed.batchUncertainty &&
      (u.methodGiven || u.trialsGiven || u.seedGiven)) {
    error = "--method, --trials und --seed gelten bei batch nur mit --uncertainty.";
    return false;
  }
  if (parsed.command == CliCommand::kSpectrum && parsed.spectrumUncertaintyPath.empty() &&
      (u.methodGiven || u.trialsGiven || u.seedGiven)) {
    error = "--method, --trials und --seed gelten bei spectrum nur mit --u DATEI.";
    return false;
  }
  // The spectra's covariances are those of the CIE 1931 observer with illuminant E.
  if (!parsed.spectrumUncertaintyPath.empty() &&
      (illuminantGiven || parsed.whiteGiven || parsed.percent ||
       parsed.observer != Observer::kTwoDegree)) {
    error =
        "--u rechnet mit dem 2\u00B0-Normalbeobachter und Lichtart E, nicht mit --illuminant, "
        "--white, --observer oder --percent.";
    return false;
  }
  if (parsed.batchUncertainty && (parsed.fromContents || !parsed.sensor.empty())) {
    error =
        "--uncertainty liest X, Y, Z mit ihren Unsicherheiten, nicht mit --from-contents oder "
        "--sensor.";
    return false;
  }
  if (parsed.fromContents && !parsed.sensor.empty()) {
    error = "--from-contents und --sensor schließen einander aus.";
    return false;
  }
  // A designation's wavelength and contents are those of E with the 2-degree observer.
  if (parsed.fromContents && (parsed.whiteGiven || parsed.observer != Observer::kTwoDegree)) {
    error =
        "--from-contents rechnet mit Weißpunkt E und dem 2°-Normalbeobachter, nicht mit --white "
        "oder --observer.";
    return false;
  }
  return true;
}

}  // namespace

// Expects the command as args[0], so the program name must already be removed. On false, error
// holds the message and parsed may be partly filled, so it should not be used.
bool ParseCliArguments(const std::vector<std::string>& args, CliArguments& parsed,
                       std::string& error) {
  // Starting from defaults keeps values of an earlier call out, and the "given more than once"
  // tests below depend on it: threads of 0 and empty paths mean "not given yet".
  parsed = CliArguments{};
  error.clear();

  // Help and version win wherever they stand among the options.
  for (const std::string& arg : args) {
    // Words after "--" may be values, so "batch -- --help" names a file called --help instead of
    // asking for help.
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      parsed.command = CliCommand::kHelp;
      return true;
    }
    if (arg == "--version") {
      parsed.command = CliCommand::kVersion;
      return true;
    }
  }

  // Comes after the search above and before args[0] is read, which would be invalid on an empty
  // list.
  if (args.empty()) {
    error = "Kein Befehl angegeben.";
    return false;
  }
  const std::string& word = args[0];
  if (!CommandFromWord(word, parsed.command)) {
    error = "Unbekannter Befehl \u201E" + VisibleText(word) + "\u201C.";
    return false;
  }

  // "--" turns the command's remaining value slots into plain values, whatever they look
  // like; options may follow them again ("diagram -- X Y Z -o FILE").
  const std::size_t valueSlots = ValueSlots(parsed.command, args.size());
  std::size_t forcedValues = 0;
  bool outputGiven = false;
  bool stepGiven = false;
  bool observerGiven = false;
  bool illuminantGiven = false;
  std::vector<std::string> tableOptionsGiven;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before all options, so that a forced value is taken whatever it looks like, even a
    // second "--".
    if (forcedValues > 0) {
      parsed.values.push_back(arg);
      --forcedValues;
    } else if (arg == "--") {
      // Values already read use up slots. In "diagram 10 -- -20 30 -o a.svg" one of three slots is
      // taken, so two words are forced and -o is an option again. The comparison guards the
      // unsigned subtraction: with four values already read, 3 - 4 would wrap to a huge number.
      forcedValues = valueSlots > parsed.values.size() ? valueSlots - parsed.values.size() : 0;
    } else if (arg == "-o") {
      if (parsed.command != CliCommand::kDiagram && parsed.command != CliCommand::kHuePage &&
          parsed.command != CliCommand::kAtlas && parsed.command != CliCommand::kUncertainty) {
        error = "Die Option -o gibt es nur bei diagram, hue-page, atlas und uncertainty.";
        return false;
      }
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "Nach -o fehlt der Dateiname.";
        return false;
      }
      if (outputGiven) {
        error = "Die Option -o ist mehrfach angegeben.";
        return false;
      }
      outputGiven = true;
      // The increment inside the index steps onto the file name, so the loop does not meet it
      // again as a value.
      parsed.outputPath = args[++i];
    } else if (arg == "--threads") {
      if (parsed.command != CliCommand::kBatch) {
        error = "Die Option --threads gibt es nur bei batch.";
        return false;
      }
      if (i + 1 >= args.size()) {
        error = "Nach --threads fehlt die Anzahl.";
        return false;
      }
      // No separate flag is needed: an accepted count is at least 1, so anything but 0 means the
      // option was seen before.
      if (parsed.threads != 0) {
        error = "Die Option --threads ist mehrfach angegeben.";
        return false;
      }
      const std::optional<int> threads = ParseCount(args[i + 1], kMaxBatchThreads);
      if (!threads) {
        error = "--threads erwartet eine ganze Zahl von 1 bis " + IntegerText(kMaxBatchThreads) +
                ", angegeben: \u201E" + VisibleText(args[i + 1]) + "\u201C.";
        return false;
      }
      parsed.threads = *threads;
      ++i;
    } else if (arg == "--emission" || arg == "--percent") {
      if (parsed.command != CliCommand::kSpectrum) {
        error = "Die Option " + arg + " gibt es nur bei spectrum.";
        return false;
      }
      // A reference, so that the repeat test and the assignment below serve both options and
      // change the field in parsed itself.
      bool& flag = arg == "--emission" ? parsed.emission : parsed.percent;
      if (flag) {
        error = "Die Option " + arg + " ist mehrfach angegeben.";
        return false;
      }
      flag = true;
      // Tested after either flag is set, so the conflict is found in both orders.
      if (parsed.emission && parsed.percent) {
        error =
            "--percent gilt für Remissions- und Transmissionsgrade, nicht mit --emission "
            "(eine Lichtquelle wird ohnehin auf Y = 100 skaliert).";
        return false;
      }
    } else if (arg == "--step") {
      if (parsed.command != CliCommand::kHuePage && parsed.command != CliCommand::kAtlas) {
        error = "Die Option --step gibt es nur bei hue-page und atlas.";
        return false;
      }
      if (i + 1 >= args.size()) {
        error = "Nach --step fehlt die Schrittweite.";
        return false;
      }
      if (stepGiven) {
        error = "Die Option --step ist mehrfach angegeben.";
        return false;
      }
      stepGiven = true;
      const std::optional<double> step = ParseWholeReal(ReplaceAll(args[i + 1], ",", "."));
      // What is kept is the number of equal parts, not the step: "0,5" is read as 0.5 and stands
      // for two parts. The empty result is tested first, so *step is read only when there is a
      // number.
      if (!step || !HuePageSteps(*step, parsed.steps)) {
        error = "--step erwartet eine Schrittweite, die 1 in 2 bis " +
                IntegerText(kMaxHuePageSteps) +
                " gleiche Teile teilt (0,5, 0,25, 0,1, 0,05 ...), angegeben: \u201E" +
                VisibleText(args[i + 1]) + "\u201C.";
        return false;
      }
      ++i;
    } else if (arg == "--from-contents") {
      if (parsed.command != CliCommand::kBatch) {
        error = "Die Option --from-contents gibt es nur bei batch.";
        return false;
      }
      if (parsed.fromContents) {
        error = "Die Option --from-contents ist mehrfach angegeben.";
        return false;
      }
      parsed.fromContents = true;
    } else if (arg == "--sensor") {
      if (parsed.command != CliCommand::kBatch) {
        error = "Die Option --sensor gibt es nur bei batch.";
        return false;
      }
      if (i + 1 >= args.size()) {
        error = "Nach --sensor fehlt der Name des Sensors (" + SensorNameList() + ").";
        return false;
      }
      if (!parsed.sensor.empty()) {
        error = "Die Option --sensor ist mehrfach angegeben.";
        return false;
      }
      // Only a name found in the table is stored, so later code can look parsed.sensor up again
      // and find it. An empty string keeps meaning that no sensor was chosen.
      if (FindSensorTable(args[i + 1]) == nullptr) {
        error = "Unbekannter Sensor \u201E" + args[i + 1] + "\u201C; bekannt sind " +
                SensorNameList() + ".";
        return false;
      }
      parsed.sensor = args[++i];
    } else if (arg == "--separator" || arg == "--keep" || arg == "--csv" || arg == "--digits") {
      if (!TakeTableOption(args, i, parsed, tableOptionsGiven, error)) return false;
      ++i;
    } else if (arg == "--white") {
      if (!TakeOptionValue(args, i, Characterises(parsed.command), parsed.whiteGiven,
                           "der Weißpunkt (E, A, C, D50, D65 oder x,y)", error)) {
        return false;
      }
      if (!ParseWhitePoint(args[i + 1], parsed)) {
        error =
            "--white erwartet E, A, C, D50, D65 oder x,y (zwei Zahlen mit Dezimalpunkt, "
            "etwa 0.3127,0.329), angegeben: \u201E" +
            VisibleText(args[i + 1]) + "\u201C.";
        return false;
      }
      // Set only after the value was accepted. CheckCombinations needs this flag to tell an
      // explicit "--white E" from no option at all.
      parsed.whiteGiven = true;
      ++i;
    } else if (arg == "--observer") {
      if (!TakeOptionValue(args, i, Characterises(parsed.command), observerGiven,
                           "der Normalbeobachter (2 oder 10)", error)) {
        return false;
      }
      if (args[i + 1] != "2" && args[i + 1] != "10") {
        error = "--observer erwartet 2 (CIE 1931) oder 10 (CIE 1964), angegeben: \u201E" +
                VisibleText(args[i + 1]) + "\u201C.";
        return false;
      }
      parsed.observer = args[i + 1] == "10" ? Observer::kTenDegree : Observer::kTwoDegree;
      observerGiven = true;
      ++i;
    } else if (arg == "--illuminant") {
      if (!TakeOptionValue(args, i, parsed.command == CliCommand::kSpectrum, illuminantGiven,
                           "die Lichtart (A, C, D50, D65 oder E)", error)) {
        return false;
      }
      bool known = false;
      for (const IlluminantName& name : kIlluminantNames) {
        if (name.name == args[i + 1]) {
          parsed.illuminant = name.illuminant;
          known = true;
        }
      }
      if (!known) {
        error = "--illuminant erwartet A, C, D50, D65 oder E, angegeben: \u201E" +
                VisibleText(args[i + 1]) + "\u201C.";
        return false;
      }
      illuminantGiven = true;
      ++i;
    } else if (parsed.command == CliCommand::kUncertainty && IsUncertaintyOption(arg)) {
      if (!TakeUncertaintyOption(args, i, parsed.uncertainty, error)) return false;
    } else if (arg == "--uncertainty") {
      if (parsed.command != CliCommand::kBatch) {
        error =
            "Die Option --uncertainty gibt es nur bei batch (f\u00FCr eine Farbe: uncertainty).";
        return false;
      }
      if (parsed.batchUncertainty) {
        error = "Die Option --uncertainty ist mehrfach angegeben.";
        return false;
      }
      parsed.batchUncertainty = true;
    } else if (parsed.command == CliCommand::kSpectrum && arg == "--u") {
      if (i + 1 >= args.size()) {
        error = "Nach --u fehlt die Datei der Unsicherheitskomponenten.";
        return false;
      }
      if (!parsed.spectrumUncertaintyPath.empty()) {
        error = "Die Option --u ist mehrfach angegeben.";
        return false;
      }
      parsed.spectrumUncertaintyPath = args[++i];
      // An empty path has to be refused, because emptiness is what the repeat test above and
      // CheckCombinations take as "no --u given".
      if (parsed.spectrumUncertaintyPath.empty()) {
        error = "Nach --u fehlt die Datei der Unsicherheitskomponenten.";
        return false;
      }
    } else if ((parsed.command == CliCommand::kBatch || parsed.command == CliCommand::kSpectrum) &&
               IsMonteCarloOption(arg)) {
      if (!TakeUncertaintyOption(args, i, parsed.uncertainty, error)) return false;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      error = "Unbekannte Option \u201E" + VisibleText(arg) + "\u201C.";
      return false;
    } else {
      parsed.values.push_back(arg);
    }
  }
  // The order matters: combinations are reported before counts, and the count must hold before
  // CheckNumberValues picks a name by index. The && stops at the first failure, so a later check
  // cannot overwrite its message.
  return CheckCombinations(parsed, illuminantGiven, error) &&
         CheckValueCount(parsed, word, error) && CheckNumberValues(parsed, error);
}

}  // namespace xyzwsv
