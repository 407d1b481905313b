// The calculator's engine for the browser page: the same colorimetry, reports, batch CSV and
// SVG diagram as the window and the command line, handed to JavaScript as plain objects (no
// handles to release). Every number text and the picture are made here, never in JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/spectrum_command.h"
#include "batch/spectrum_reader.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/spectral_locus.h"
#include "diagram/chromaticity_diagram.h"
#include "diagram/display_colour.h"
#include "diagram/svg_diagram.h"
#include "diagram/svg_spectrum_plot.h"
#include "reports/characterisation_report.h"
#include "text/number_text.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "text/shortest_number.h"
#include "ui/main_window_layout.h"

namespace xyzwsv {
namespace {

using emscripten::val;

val Lines(const std::vector<std::string>& lines) {
  val array = val::array();
  for (const std::string& line : lines) array.call<void>("push", line);
  return array;
}

// What the page needs to map the pointer onto the picture the engine drew: the plot frame
// (chromaticity (x, y) lies at (left + x·scale, top + (yMax − y)·scale)) and the locus in
// picture units, 1 nm apart from kLocusFirstNm on, for the wavelength under the pointer.
val Geometry(const ChromaticityDiagram& d) {
  val frame = val::object();
  frame.set("left", d.frame.left);
  frame.set("top", d.frame.top);
  frame.set("scale", d.frame.scale);
  frame.set("xMax", d.frame.xMax);
  frame.set("yMax", d.frame.yMax);
  val locus = val::array();
  for (const DiagramPoint& p : d.locus) {
    locus.call<void>("push", p.x);
    locus.call<void>("push", p.y);
  }
  val object = val::object();
  object.set("frame", frame);
  object.set("locus", locus);
  object.set("firstWavelength", kLocusFirstNm);
  return object;
}

// The short results beside the diagram: the numbers as the report writes them (the purities
// pe and pc with four decimals, as W, S, V), and W, S, V as numbers for the bars (NaN for a
// light source, which has none). The hue angle alpha around E with two decimals and the
// Forel-Ule class (0: none) with its colour for a swatch (display_colour.h).
val Summary(const Characterisation& rec, std::string_view message) {
  val object = val::object();
  object.set("ok", rec.ok != 0);
  object.set("hasHue", HasHue(rec));
  object.set("hasContents", rec.ok != 0 && !IsLightSource(rec));
  object.set("textAlpha", rec.alpha == rec.alpha ? FormatFixed(rec.alpha, 2) : std::string());
  object.set("fu", static_cast<int>(rec.fu));
  const ForelUleScaleEntry* fu =
      rec.fu >= 1 && rec.fu <= kForelUleClassCount ? &kForelUleScale[rec.fu - 1] : nullptr;
  object.set("fuColour", fu ? DisplaySrgbHex(fu->xyz[0], fu->xyz[1], fu->xyz[2]) : std::string());
  object.set("purple", rec.purple != 0);
  object.set("lambda", FormatFixed(rec.lambda, 1));
  object.set("W", rec.W);
  object.set("S", rec.S);
  object.set("V", rec.V);
  object.set("textW", FormatFixed(rec.W, 4));
  object.set("textS", FormatFixed(rec.S, 4));
  object.set("textV", FormatFixed(rec.V, 4));
  object.set("textPe", FormatFixed(rec.pe, 4));
  object.set("textPc", FormatFixed(rec.pc, 4));
  object.set("message", std::string(message));
  return object;
}

// The report lines, the diagram as the SVG renderer writes it (with the listed colours as
// dots: chromaticities in pairs, see AddListedColours) and the summary of one colour.
val Shown(double X, double Y, double Z, const Characterisation& rec, std::string_view message,
          const val& listed) {
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  AppendCharacterisationReport(output, X, Y, Z, rec, message);

  ChromaticityDiagram diagram = LayOutChromaticityDiagram(X, Y, Z, rec, message);
  AddListedColours(diagram, emscripten::convertJSArrayToNumberVector<double>(listed));
  val result = val::object();
  result.set("lines", Lines(lines.lines));
  result.set("svg", ChromaticityDiagramSvg(diagram));
  result.set("geometry", Geometry(diagram));
  result.set("summary", Summary(rec, message));
  return result;
}

/*
 * "Berechnen": the three field texts read as the window reads them, one characterisation,
 * and from it the report's lines (exactly the window's), the diagram and the summary.
 */
val Compute(const std::string& textX, const std::string& textY, const std::string& textZ,
            const val& listed) {
  const TypedColour c = ReadAndCharacterise(textX, textY, textZ);
  return Shown(c.X, c.Y, c.Z, c.rec, c.rec.message, listed);
}

// The same for values already read (a row of a list: the CSV's shortest texts read back).
val ComputeValues(double X, double Y, double Z, const val& listed) {
  Characterisation rec;
  Characterise(X, Y, Z, rec);
  return Shown(X, Y, Z, rec, rec.message, listed);
}

// How a field's text is read: the window reads the leading number (ReadNumberField) and
// goes on; `whole` tells whether that number is all the text is, so that the page can say
// what it read when it is not ("3o" read as 3). `read` is the value's shortest text.
val FieldReading(const std::string& text) {
  const double value = ReadNumberField(text);
  const bool whole = ParseWholeReal(ReplaceAll(TrimSpaces(text), ",", ".")).has_value();
  char buffer[kShortestNumberRoom];
  char* end = WriteShortestNumber(buffer, value);
  val object = val::object();
  object.set("whole", whole);
  object.set("read", std::string(buffer, end));
  return object;
}

// What a run hands the page: the CSV's bytes as a Uint8Array (new Uint8Array(view) copies
// them out of the module's memory), the messages of the error output and the exit status.
val CsvRun(const std::string& csv, const std::string& messages, int status) {
  const auto* data = reinterpret_cast<const unsigned char*>(csv.data());
  val result = val::object();
  result.set("csv",
             val::global("Uint8Array").new_(emscripten::typed_memory_view(csv.size(), data)));
  result.set("messages", messages);
  result.set("status", status);
  return result;
}

/*
 * A table of colours, read and written by the very code of `xyzwsv-cli batch` on one thread
 * (the page has no threads): the input's bytes in, the CSV's bytes out (a copy, as a
 * Uint8Array, so that a download is byte for byte the command line's file), with the
 * messages the command line writes to its error output and its exit status.
 */
val RunBatchBytes(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunBatch(in, out, err, 1);
  return CsvRun(out.str(), err.str(), status);
}

// How the page's choice of a spectrum file's kind reads: "reflectance" (factors 0..1, the
// default), "percent" (factors in percent, --percent) or "emission" (a light source).
SpectrumOptions SpectrumOptionsOf(const std::string& kind) {
  SpectrumOptions options;
  options.kind = kind == "emission" ? SpectrumKind::kEmission : SpectrumKind::kReflectance;
  options.percent = kind == "percent";
  return options;
}

// Whether the page reads a file as spectra (spectrum_reader.h); `start` is its first bytes.
bool IsSpectrumFile(const std::string& start) {
  return LooksLikeSpectrumFile(start);
}

/*
 * A file of spectra, read and written by the very code of `xyzwsv-cli spectrum
 * [--percent|--emission] FILE`: the CSV's bytes as RunBatchBytes hands them over.
 */
val RunSpectrumBytes(const std::string& input, const std::string& kind) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunSpectrum(in, "Datei", SpectrumOptionsOf(kind), out, err, true);
  return CsvRun(out.str(), err.str(), status);
}

std::string ValueAxisName(const SpectrumOptions& options) {
  if (options.kind == SpectrumKind::kEmission) return "Strahlung (relativ)";
  return options.percent ? "Remissions-/Transmissionsgrad / %" : "Remissions-/Transmissionsgrad";
}

/*
 * Spectrum `index` of a file of spectra (the row of RunSpectrumBytes's CSV): the plot of its
 * values over wavelength and, when it can be used, its report lines, diagram and summary as
 * Shown gives them for its tristimulus values, with its characterisation (the spectrum
 * command's: a light source without W, S, V, the notes in the message). `usable` false: the
 * reason in `message` (the row's), and the plot where the values are numbers.
 */
// The file read last by SpectrumRow, kept while its rows are chosen one after another (the
// arrow keys in the table): reading a file of two thousand spectra takes about 0.1 s.
struct ReadSpectrumFileCache {
  std::string input;
  bool read = false;
  SpectrumTable table;
};

const ReadSpectrumFileCache& ReadCached(const std::string& input) {
  static ReadSpectrumFileCache cache;
  if (cache.input.size() != input.size() || cache.input != input || cache.input.empty()) {
    SpectrumFileError fileError;
    cache.input = input;
    cache.read = ReadSpectrumText(input, cache.table, fileError);
  }
  return cache;
}

val SpectrumRow(const std::string& input, int index, const std::string& kind, const val& listed) {
  val result = val::object();
  result.set("usable", false);
  const ReadSpectrumFileCache& file = ReadCached(input);
  const SpectrumTable& table = file.table;
  SpectrumSampling sampling;
  if (!file.read || index < 0 || static_cast<std::size_t>(index) >= table.spectra.size()) {
    return result;
  }
  const SpectrumColumn& spectrum = table.spectra[static_cast<std::size_t>(index)];
  const SpectrumOptions options = SpectrumOptionsOf(kind);
  result.set("name", spectrum.name);
  if (spectrum.valid) {
    result.set("plot",
               SpectrumPlotSvg(spectrum.name, table.wavelengths.data(), spectrum.values.data(),
                               spectrum.values.size(), ValueAxisName(options)));
  }
  if (!spectrum.valid ||
      !PrepareSpectrumSampling(table.wavelengths.data(), table.wavelengths.size(), sampling)) {
    return result;
  }
  SpectrumXyz xyz;
  Characterisation rec;
  std::string message;
  if (!CharacteriseSpectrum(table.wavelengths.data(), sampling, spectrum.values.data(), options,
                            table.wavelengthPlaces.data(), xyz, rec, message)) {
    result.set("message", message);
    return result;
  }
  val shown = Shown(xyz.X, xyz.Y, xyz.Z, rec, message, listed);
  shown.set("usable", true);
  shown.set("name", spectrum.name);
  shown.set("plot", result["plot"]);
  return shown;
}

// Numbers of a table column as the page shows them, rounded for reading as the diagram
// writes its values (DiagramNumber: `decimals` after the point, from 10^7 on in scientific
// form, so that 1e300 stays a short text); NaN (no value) as an empty text.
val NumbersForReading(const val& values, int decimals) {
  const std::vector<double> numbers = emscripten::convertJSArrayToNumberVector<double>(values);
  val texts = val::array();
  for (double value : numbers) {
    texts.call<void>("push", value != value ? std::string() : DiagramNumber(value, decimals));
  }
  return texts;
}

val ReferenceTestLines() {
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  RunReferenceTests(output);
  return Lines(lines.lines);
}

// What the page shows before the first command: the window's presets, captions and lines.
val StartState() {
  val state = val::object();
  state.set("presetX", std::string(kMainWindowControls[FieldX].text));
  state.set("presetY", std::string(kMainWindowControls[FieldY].text));
  state.set("presetZ", std::string(kMainWindowControls[FieldZ].text));
  state.set("compute", std::string(kMainWindowControls[ButtonCompute].text));
  state.set("tests", std::string(kMainWindowControls[ButtonTests].text));
  state.set("clear", std::string(kMainWindowControls[ButtonClear].text));
  state.set("title", std::string(kMainWindowTitle));
  std::vector<std::string> intro(std::begin(kIntroductoryLines), std::end(kIntroductoryLines));
  state.set("introLines", Lines(intro));
  return state;
}

std::string FormatFixedText(double value, int decimals) {
  return FormatFixed(value, decimals);
}
double ReadNumberFieldText(const std::string& text) {
  return ReadNumberField(text);
}

}  // namespace
}  // namespace xyzwsv

// The locus arrays are filled once, when the module starts.
int main() {
  xyzwsv::LoadSpectralLocus();
  return 0;
}

EMSCRIPTEN_BINDINGS(xyzwsv_engine) {
  emscripten::function("compute", &xyzwsv::Compute);
  emscripten::function("computeValues", &xyzwsv::ComputeValues);
  emscripten::function("fieldReading", &xyzwsv::FieldReading);
  emscripten::function("runBatch", &xyzwsv::RunBatchBytes);
  emscripten::function("runSpectrum", &xyzwsv::RunSpectrumBytes);
  emscripten::function("isSpectrumFile", &xyzwsv::IsSpectrumFile);
  emscripten::function("spectrumRow", &xyzwsv::SpectrumRow);
  emscripten::function("numbersForReading", &xyzwsv::NumbersForReading);
  emscripten::function("referenceTestLines", &xyzwsv::ReferenceTestLines);
  emscripten::function("startState", &xyzwsv::StartState);
  emscripten::function("formatFixed", &xyzwsv::FormatFixedText);
  emscripten::function("readNumberField", &xyzwsv::ReadNumberFieldText);
}
