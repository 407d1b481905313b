#pragma once

#include <string>
#include <vector>

#include "batch/csv_format.h"
#include "batch/table_layout.h"
#include "cli/uncertainty_arguments.h"
#include "colorimetry/observer.h"
#include "colorimetry/tristimulus_weights.h"

namespace xyzwsv {

enum class CliCommand {
  kHelp,
  kVersion,
  kReport,
  kReferenceTests,
  kBatch,
  kDiagram,
  kSpectrum,
  kColour,
  kHuePage,
  kAtlas,
  kUncertainty
};

// The command line taken apart: which command, its positional values (the three field
// texts of report and diagram, the file of batch, the files of spectrum) and the options.
struct CliArguments {
  CliCommand command = CliCommand::kHelp;
  std::vector<std::string> values;
  std::string outputPath;  // diagram, hue-page -o FILE (empty or "-": standard output); atlas -o
                           // FILE.pdf or FOLDER
  int threads = 0;         // batch --threads N (1 .. kMaxBatchThreads); 0: all cores
  bool emission = false;   // spectrum --emission: the spectra are light sources
  bool percent = false;    // spectrum --percent: the factors are in percent
  std::string sensor;      // batch --sensor NAME: band reflectances of that sensor; empty: X, Y, Z
  bool fromContents = false;  // batch --from-contents: lines of lambda, W, S
  int steps = 10;             // hue-page, atlas --step: the contents in steps of 1 / steps
  // batch, spectrum --separator tab|comma|semicolon: the input's separator; not given:
  // recognised (table_layout.h).
  SeparatorChoice separator = SeparatorChoice::kRecognised;
  std::string keep = "all";  // batch --keep all|none|NAME,...: a named table's carried columns
  // batch, spectrum --csv de|en and --digits N: how the CSV is written (csv_format.h).
  CsvFormat csvFormat;

  // --white E|A|C|D50|D65|x,y (report, batch, diagram, spectrum): the white point, by name
  // (whiteName) or chromaticity (whiteX, whiteY, whiteName empty); not given: E, or for
  // spectrum the illuminant's.
  bool whiteGiven = false;
  std::string whiteName;
  double whiteX = 0;
  double whiteY = 0;
  // --observer 2|10 (the same commands): the CIE 1931 or the CIE 1964 observer.
  Observer observer = Observer::kTwoDegree;
  // spectrum --illuminant A|C|D50|D65|E: the illuminant of reflectance factors.
  Illuminant illuminant = Illuminant::kE;
  // uncertainty's options (uncertainty_arguments.h); batch --uncertainty with its --method,
  // --trials and --seed.
  UncertaintyArguments uncertainty;
  bool batchUncertainty = false;
  // spectrum --u FILE: the spectra's uncertainty components (spectrum_uncertainty_file.h),
  // with --method, --trials and --seed.
  std::string spectrumUncertaintyPath;
};

inline constexpr int kMaxBatchThreads = 256;

// args without the program name, UTF-8. True with `parsed` filled, or false with a German
// message in `error` (wrong usage).
//
// Rules: "-h"/"--help" anywhere before "--" asks for help, "--version" for the version.
// "-o FILE" is the diagram's only option; any other word that begins with "--" is an
// unknown option (but batch's "--threads N" and "--sensor NAME", NAME a sensor of the
// Forel-Ule tables), while a word with a single leading minus ("-1", "-0,5", "-" for standard
// input) is a value, since a field may hold a negative number. "--"
// makes the command's remaining value words plain values whatever they look like (three for report
// and diagram, the file for batch, every further word for spectrum, whose options --emission and
// --percent (not both: a light source has no percent) must then come before it); options may
// follow them, as in "diagram -- X Y Z -o FILE". Each
// value of report and diagram must be one number as a whole (ParseWholeReal, a decimal comma
// allowed): "5 kg" or "12abc" is wrong usage, named in the message; so must colour's three
// (lambda, W, S) and hue-page's lambda. hue-page and atlas take "-o" (atlas needs it) and
// "--step STEP" (1 / STEP a whole number from 2 to 50), batch "--from-contents" (not with
// --sensor). batch and spectrum take "--separator tab|comma|semicolon", "--csv de|en" and
// "--digits N" (0 .. 17), batch "--keep all|none|NAME,..." (none of these with
// --from-contents).
bool ParseCliArguments(const std::vector<std::string>& args, CliArguments& parsed,
                       std::string& error);

}  // namespace xyzwsv
