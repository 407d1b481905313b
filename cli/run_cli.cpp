#include "cli/run_cli.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "batch/batch_command.h"
#include "batch/contents_batch.h"
#include "batch/spectrum_command.h"
#include "cli/cli_arguments.h"
#include "cli/command_output.h"
#include "cli/contents_commands.h"
#include "cli/file_output.h"
#include "cli/help_text.h"
#include "cli/report_commands.h"
#include "colorimetry/sensor_route.h"
#include "diagram/svg_diagram.h"
#include "text/visible_text.h"

namespace xyzwsv {
namespace {

// --threads N, or else every core the system reports (at least one).
int BatchThreads(const CliArguments& parsed) {
  if (parsed.threads > 0) return parsed.threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxBatchThreads));
}

int RunBatchCommand(const CliArguments& parsed, std::istream& in, std::ostream& out,
                    std::ostream& err) {
  const int threads = BatchThreads(parsed);
  // The name was checked with the arguments; empty: X, Y, Z.
  const SensorTable* sensor = parsed.sensor.empty() ? nullptr : FindSensorTable(parsed.sensor);
  const auto run = [&](std::istream& input) {
    return parsed.fromContents ? RunContentsBatch(input, out, err)
                               : RunBatch(input, out, err, threads, sensor);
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
// the others still run.
int RunSpectrumCommand(const CliArguments& parsed, std::istream& in, std::ostream& out,
                       std::ostream& err) {
  SpectrumOptions options;
  options.kind = parsed.emission ? SpectrumKind::kEmission : SpectrumKind::kReflectance;
  options.percent = parsed.percent;
  out << SpectrumHeader() << '\n';
  int status = kExitSuccess;
  for (const std::string& name : parsed.values) {
    int fileStatus = kExitSuccess;
    if (name == "-") {
      fileStatus = RunSpectrum(in, "Standardeingabe", options, out, err, false);
    } else {
      std::ifstream file(PathFromUtf8(name), std::ios::binary);
      if (!file) {
        err << "xyzwsv-cli spectrum: Die Datei \u201E" << name
            << "\u201C kann nicht gelesen werden.\n";
        fileStatus = kExitFailure;
      } else {
        fileStatus = RunSpectrum(file, name, options, out, err, false);
      }
    }
    if (fileStatus != kExitSuccess) status = kExitFailure;
  }
  out.flush();
  if (!out) status = kExitFailure;
  return status;
}

int RunDiagramCommand(const CliArguments& parsed, std::ostream& out, std::ostream& err) {
  const std::string svg =
      ChromaticityDiagramSvg(parsed.values[0], parsed.values[1], parsed.values[2]);
  return WriteCommandOutput("diagram", parsed.outputPath, svg, out, err);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
  CliArguments parsed;
  std::string error;
  if (!ParseCliArguments(args, parsed, error)) {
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
      PrintCharacterisationReport(out, parsed.values[0], parsed.values[1], parsed.values[2]);
      break;
    case CliCommand::kReferenceTests:
      PrintReferenceTests(out);
      break;
    case CliCommand::kBatch:
      return RunBatchCommand(parsed, in, out, err);
    case CliCommand::kDiagram:
      return RunDiagramCommand(parsed, out, err);
    case CliCommand::kSpectrum:
      return RunSpectrumCommand(parsed, in, out, err);
    case CliCommand::kColour:
      return RunColourCommand(parsed, out, err);
    case CliCommand::kHuePage:
      return RunHuePageCommand(parsed, out, err);
    case CliCommand::kAtlas:
      return RunAtlasCommand(parsed, out, err);
  }
  out.flush();
  if (!out) {
    err << "xyzwsv-cli: Die Ausgabe konnte nicht geschrieben werden.\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace xyzwsv
