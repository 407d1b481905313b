/*
 * Runs the commands that turn a designation, a hue or a step width into a colour report, a hue
 * page or an atlas. Each one reads its checked arguments, lets the colorimetry or diagram code
 * compute the result, and reports a failure on err under the command's name. A single picture or
 * PDF leaves through WriteCommandOutput, while the folder form of the atlas writes its own set of
 * files.
 */
#include "cli/contents_commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "cli/command_output.h"
#include "cli/file_output.h"
#include "cli/report_commands.h"
#include "cli/run_cli.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/contents_colour.h"
#include "diagram/atlas.h"
#include "diagram/atlas_pdf.h"
#include "diagram/hue_page.h"
#include "diagram/svg_hue_page.h"
#include "text/ascii_text.h"
#include "text/number_text.h"
#include "text/shortest_number.h"
#include "text/visible_text.h"

namespace xyzwsv {
namespace {

double ValueOf(const std::string& text) {
  return ReadNumberField(text);  // checked as one whole number with the arguments
}

// Without the length test, substr would get a wrapped-around start for a path such as "a" and
// throw. Case is ignored, so "ATLAS.PDF" counts as a PDF too.
bool EndsWithPdf(std::string_view path) {
  return path.size() >= 4 && EqualsIgnoringAsciiCase(path.substr(path.size() - 4), ".pdf");
}

// The SVG folder: the hue pages, then the contents (index.svg, index.html) last, so that a
// folder with an index is complete. Each file is written whole or not at all.
int WriteAtlasFolder(const Atlas& atlas, const std::string& folder, std::ostream& err) {
  const std::filesystem::path path = PathFromUtf8(folder);
  std::error_code why;
  std::filesystem::create_directories(path, why);
  // create_directories also returns false for a folder that is already there, so the error code
  // and a second look at the path decide, not the return value.
  if (why || !std::filesystem::is_directory(path, why)) {
    err << "xyzwsv-cli atlas: Der Ordner \u201E" << VisibleText(folder)
        << "\u201C kann nicht angelegt werden" << ReasonText(why) << ".\n";
    return kExitFailure;
  }
  const auto write = [&](const std::string& name, const std::string& content) {
    if (WriteFileReplacing(path / name, content, why)) return true;
    err << "xyzwsv-cli atlas: Die Datei \u201E" << VisibleText(name) << "\u201C in \u201E"
        << VisibleText(folder) << "\u201C kann nicht geschrieben werden" << ReasonText(why)
        << ".\n";
    return false;
  };
  for (const HuePage& page : atlas.pages) {
    // A page that could not be laid out is passed over without a message. The first failed write
    // ends the run before the index, but pages already written stay in the folder.
    if (page.ok && !write(page.fileStem + ".svg", HuePageSvg(page))) return kExitFailure;
  }
  if (!write("index.svg", ContentsPageSvg(atlas.contents)) ||
      !write("index.html", ContentsPageHtml(atlas))) {
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

int RunColourCommand(const CliArguments& parsed, std::ostream& out, std::ostream& err) {
  const double lambda = ValueOf(parsed.values[0]);
  ContentsColour colour;
  if (!ColourFromContents(lambda, ValueOf(parsed.values[1]), ValueOf(parsed.values[2]), colour)) {
    err << "xyzwsv-cli colour: " << colour.message << '\n';
    return kExitFailure;
  }
  out << "Lambda=" << FormatFixed(lambda, 1) << " nm  W=" << FormatFixed(colour.W, 4)
      << "  S=" << FormatFixed(colour.S, 4) << "  V=" << FormatFixed(colour.V, 4) << '\n'
      << "X,Y,Z=" << ShortestNumberText(colour.X) << ',' << ShortestNumberText(colour.Y) << ','
      << ShortestNumberText(colour.Z) << '\n';
  // The report is worked out afresh from X, Y, Z, not copied from the designation, so its
  // wavelength can differ from the one typed, as the help text says of 699 to 780 nm.
  Characterisation rec;
  Characterise(colour.X, colour.Y, colour.Z, rec);
  PrintCharacterisationReport(out, colour.X, colour.Y, colour.Z, rec);
  out.flush();
  if (!out) {
    err << "xyzwsv-cli colour: Die Ausgabe konnte nicht geschrieben werden.\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

int RunHuePageCommand(const CliArguments& parsed, std::ostream& out, std::ostream& err) {
  const HuePage page = LayOutHuePage(ValueOf(parsed.values[0]), parsed.steps);
  if (!page.ok) {
    err << "xyzwsv-cli hue-page: " << page.message << '\n';
    return kExitFailure;
  }
  return WriteCommandOutput("hue-page", parsed.outputPath, HuePageSvg(page), out, err);
}

int RunAtlasCommand(const CliArguments& parsed, std::ostream& out, std::ostream& err) {
  const Atlas atlas = LayOutAtlas(parsed.steps);
  if (!EndsWithPdf(parsed.outputPath)) return WriteAtlasFolder(atlas, parsed.outputPath, err);
  if (!AtlasPdfAvailable()) {
    err << "xyzwsv-cli atlas: Diese Ausgabe des Programms schreibt kein PDF; -o ORDNER "
           "schreibt den Atlas als SVG-Seiten.\n";
    return kExitFailure;
  }
  std::string pdf;
  if (!AtlasPdf(atlas, pdf)) {
    err << "xyzwsv-cli atlas: Das PDF konnte nicht erzeugt werden.\n";
    return kExitFailure;
  }
  // A path that ends in .pdf is neither empty nor "-", so the PDF goes to a file here, never to
  // standard output.
  return WriteCommandOutput("atlas", parsed.outputPath, pdf, out, err);
}

}  // namespace xyzwsv
