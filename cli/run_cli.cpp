#include "cli/run_cli.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "batch/batch_command.h"
#include "batch/contents_batch.h"
#include "batch/batch_messages.h"
#include "batch/row_output.h"
#include "batch/spectrum_command.h"
#include "cli/cli_arguments.h"
#include "cli/command_output.h"
#include "cli/contents_commands.h"
#include "cli/file_output.h"
#include "cli/help_text.h"
#include "cli/report_commands.h"
#include "cli/uncertainty_command.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/sensor_route.h"
#include "colorimetry/spectrum_colour.h"
#include "colorimetry/white_point.h"
#include "diagram/svg_diagram.h"
#include "reports/reference_text.h"
#include "scene/scene_command.h"
#include "text/visible_text.h"

namespace xyzwsv {
namespace {

// --threads N, or else every core the system reports (at least one).
int BatchThreads(const CliArguments& parsed) {
  if (parsed.threads > 0) return parsed.threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxBatchThreads));
}

// What the command characterises against: --white and --observer, or without --white E (for
// spectrum the perfect reflector's white under --illuminant). False with a German message
// for a white point that does not lie inside the observer's diagram.
bool MakeReference(const CliArguments& parsed, ColourReference& reference, std::string& error) {
  WhitePointError why = WhitePointError::kNone;
  if (!parsed.whiteGiven) {
    if (parsed.command == CliCommand::kSpectrum) {
      SpectrumValueKind kind;
      kind.kind = parsed.emission ? SpectrumKind::kEmission : SpectrumKind::kReflectance;
      kind.observer = parsed.observer;
      kind.illuminant = parsed.illuminant;
      why = MakeSpectrumColourReference(kind, reference);
    } else {
      why = MakeColourReference(parsed.observer, kWhiteE, kWhiteE, reference);
    }
  } else if (!parsed.whiteName.empty()) {
    why = MakeColourReference(parsed.observer, parsed.whiteName, reference);
  } else {
    why = MakeColourReference(parsed.observer, parsed.whiteX, parsed.whiteY, reference);
  }
  if (why == WhitePointError::kNone) return true;
  error = "Der Weißpunkt liegt nicht innerhalb der Normfarbtafel des " +
          std::string(parsed.observer == Observer::kTenDegree ? "10°" : "2°") +
          "-Normalbeobachters (Spektralfarbenzug und Purpurgerade); ein Weißpunkt muss darin "
          "liegen.";
  return false;
}

// For a reference other than E with 2°, the line that names it, on `err` before any row:
// the CSV itself stays strict (no comment lines), and its columns are those of the default.
void NoteReference(const ColourReference& reference, std::string_view command, std::ostream& err) {
  const std::string note = ReferenceNote(reference);
  if (!note.empty()) err << "xyzwsv-cli " << command << ": " << note << ".\n";
}

int RunBatchCommand(const CliArguments& parsed, const ColourReference& reference, std::istream& in,
                    std::ostream& out, std::ostream& err) {
  NoteReference(reference, "batch", err);
  const int threads = BatchThreads(parsed);
  // The name was checked with the arguments; empty: X, Y, Z.
  const SensorTable* sensor = parsed.sensor.empty() ? nullptr : FindSensorTable(parsed.sensor);
  BatchOptions options{parsed.separator, parsed.keep, parsed.csvFormat, {}};
  options.uncertainty = {parsed.batchUncertainty, parsed.uncertainty.method,
                         parsed.uncertainty.trials, parsed.uncertainty.seed};
  const auto run = [&](std::istream& input) {
    return parsed.fromContents ? RunContentsBatch(input, out, err)
                               : RunBatch(input, out, err, threads, sensor, reference, options);
  };
  if (parsed.values.empty() || parsed.values[0] == "-") return run(in);
  const std::string& name = parsed.values[0];
  const std::filesystem::path path = PathFromUtf8(name);
  // A directory opens as a file on some systems and fails only at the first read, after
  // the header would have been written: refused before anything is.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    err << "xyzwsv-cli batch: \u201E" << VisibleText(name)
        << "\u201C ist ein Verzeichnis, keine Datei.\n";
    return kExitFailure;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    err << "xyzwsv-cli batch: Die Datei \u201E" << VisibleText(name)
        << "\u201C kann nicht gelesen werden.\n";
    return kExitFailure;
  }
  return run(file);
}

// Every file in turn, under one header; a file that cannot be opened is named on `err` and
// the others still run. With several files each row says its file. A directory opens as a
// file on some systems and fails only at its first read: refused, as by batch, before
// anything is written.
int RunSpectrumCommand(const CliArguments& parsed, const ColourReference& reference,
                       std::istream& in, std::ostream& out, std::ostream& err) {
  SpectrumOptions options;
  options.kind = parsed.emission ? SpectrumKind::kEmission : SpectrumKind::kReflectance;
  options.percent = parsed.percent;
  options.observer = parsed.observer;
  options.illuminant = parsed.illuminant;
  options.reference = &reference;
  options.separator = parsed.separator;
  options.format = parsed.csvFormat;
  SpectrumUncertaintyFile components;
  if (!parsed.spectrumUncertaintyPath.empty()) {
    std::ifstream file(PathFromUtf8(parsed.spectrumUncertaintyPath), std::ios::binary);
    std::string error;
    if (!file) {
      error = "Die Unsicherheitsdatei \u201E" + VisibleText(parsed.spectrumUncertaintyPath) +
              "\u201C kann nicht gelesen werden.";
    } else if (!ReadSpectrumUncertaintyFile(file, components, error)) {
      error = VisibleText(parsed.spectrumUncertaintyPath) + ": " + error;
    }
    if (!error.empty()) {
      err << "xyzwsv-cli spectrum: " << error << '\n';
      return kExitFailure;
    }
    options.uncertainty = &components;
    options.uncertaintySettings = {true, parsed.uncertainty.method, parsed.uncertainty.trials,
                                   parsed.uncertainty.seed};
  }
  if (parsed.illuminant != Illuminant::kE) {
    for (const IlluminantName& name : kIlluminantNames) {
      if (name.illuminant == parsed.illuminant) {
        err << "xyzwsv-cli spectrum: Lichtart " << name.name << ".\n";
      }
    }
  }
  NoteReference(reference, "spectrum", err);
  const bool fileColumn = parsed.values.size() > 1;
  int status = kExitSuccess;
  std::vector<const std::string*> files;
  for (const std::string& name : parsed.values) {
    std::error_code ec;
    if (name != "-" && std::filesystem::is_directory(PathFromUtf8(name), ec)) {
      err << "xyzwsv-cli spectrum: \u201E" << VisibleText(name)
          << "\u201C ist ein Verzeichnis, keine Datei.\n";
      status = kExitFailure;
    } else {
      files.push_back(&name);
    }
  }
  if (files.empty()) return status;
  // The header comes with the first row: nothing but rows reaches the output.
  bool headerDue = true;
  for (const std::string* name : files) {
    const std::string_view column = fileColumn ? std::string_view(*name) : std::string_view();
    int fileStatus = kExitSuccess;
    if (*name == "-") {
      fileStatus =
          RunSpectrumUnderHeader(in, "Standardeingabe", options, out, err, headerDue, column);
    } else {
      std::ifstream file(PathFromUtf8(*name), std::ios::binary);
      if (!file) {
        err << "xyzwsv-cli spectrum: Die Datei \u201E" << VisibleText(*name)
            << "\u201C kann nicht gelesen werden.\n";
        fileStatus = kExitFailure;
      } else {
        fileStatus = RunSpectrumUnderHeader(file, *name, options, out, err, headerDue, column);
      }
    }
    if (fileStatus != kExitSuccess) status = kExitFailure;
    if (!out) break;  // said by the file's run
  }
  return status;
}

int RunDiagramCommand(const CliArguments& parsed, const ColourReference& reference,
                      std::ostream& out, std::ostream& err) {
  const std::string svg =
      ChromaticityDiagramSvg(parsed.values[0], parsed.values[1], parsed.values[2], reference);
  return WriteCommandOutput("diagram", parsed.outputPath, svg, out, err);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
  // scene is the helper program xyzwsv-scene, which the platform entry starts where the build
  // has it (cli/helper_program.h); what reaches here is a build without it.
  if (!args.empty() && args[0] == "scene") return RunSceneWithoutHelper(err);
  CliArguments parsed;
  std::string error;
  if (!ParseCliArguments(args, parsed, error)) {
    err << "xyzwsv-cli: " << error << '\n' << UsageHint();
    return kExitUsage;
  }
  ColourReference reference;
  if (!MakeReference(parsed, reference, error)) {
    err << "xyzwsv-cli: " << error << '\n' << UsageHint();
    return kExitUsage;
  }
  switch (parsed.command) {
    case CliCommand::kHelp:
      out << HelpText();
      break;
    case CliCommand::kVersion:
      out << VersionText();
      break;
    case CliCommand::kReport:
      PrintCharacterisationReport(out, parsed.values[0], parsed.values[1], parsed.values[2],
                                  reference);
      break;
    case CliCommand::kReferenceTests:
      PrintReferenceTests(out);
      break;
    case CliCommand::kBatch: {
      const RowsWholeOnSignals wholeRows;
      return RunBatchCommand(parsed, reference, in, out, err);
    }
    case CliCommand::kDiagram:
      return RunDiagramCommand(parsed, reference, out, err);
    case CliCommand::kSpectrum: {
      const RowsWholeOnSignals wholeRows;
      return RunSpectrumCommand(parsed, reference, in, out, err);
    }
    case CliCommand::kColour:
      return RunColourCommand(parsed, out, err);
    case CliCommand::kHuePage:
      return RunHuePageCommand(parsed, out, err);
    case CliCommand::kAtlas:
      return RunAtlasCommand(parsed, out, err);
    case CliCommand::kUncertainty:
      return RunUncertaintyCommand(parsed, reference, out, err);
  }
  out.flush();
  if (!out) {
    err << "xyzwsv-cli: Die Ausgabe konnte nicht geschrieben werden.\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace xyzwsv
