// The calculator's engine for the browser page: the same colorimetry, reports and diagram
// layout as the window and the command line, handed to JavaScript as plain objects (no
// handles to release). Every number text is made here, never in JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/spectral_locus.h"
#include "diagram/chromaticity_diagram.h"
#include "reports/characterisation_report.h"
#include "reports/number_text.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "ui/main_window_layout.h"

namespace xyzwsv {
namespace {

using emscripten::val;

val Lines(const std::vector<std::string>& lines) {
  val array = val::array();
  for (const std::string& line : lines) array.call<void>("push", line);
  return array;
}

val Point(const DiagramPoint& p) {
  val object = val::object();
  object.set("x", p.x);
  object.set("y", p.y);
  return object;
}

val Line(const DiagramLine& line) {
  val object = val::object();
  object.set("from", Point(line.from));
  object.set("to", Point(line.to));
  return object;
}

val Text(const DiagramText& text) {
  val object = val::object();
  object.set("at", Point(text.at));
  object.set("anchor", text.anchor);
  object.set("text", text.text);
  return object;
}

template <typename Item, typename Convert>
val Array(const std::vector<Item>& items, Convert convert) {
  val array = val::array();
  for (const Item& item : items) array.call<void>("push", convert(item));
  return array;
}

val Tick(const DiagramTick& tick) {
  val object = val::object();
  object.set("mark", Line(tick.mark));
  object.set("label", tick.labelled ? Text(tick.label) : val::null());
  return object;
}

val Diagram(const ChromaticityDiagram& d) {
  val frame = val::object();
  frame.set("left", d.frame.left);
  frame.set("top", d.frame.top);
  frame.set("scale", d.frame.scale);
  frame.set("xMax", d.frame.xMax);
  frame.set("yMax", d.frame.yMax);
  frame.set("width", d.frame.width);
  frame.set("height", d.frame.height);

  val object = val::object();
  object.set("frame", frame);
  object.set("title", d.title);
  object.set("heading", Text(d.heading));
  object.set("grid", Array(d.grid, Line));
  object.set("xTicks", Array(d.xTicks, Tick));
  object.set("yTicks", Array(d.yTicks, Tick));
  object.set("xName", Text(d.xName));
  object.set("yName", Text(d.yName));
  object.set("locus", Array(d.locus, Point));
  object.set("firstWavelength", kLocusFirstNm);
  object.set("purpleLine", Line(d.purpleLine));
  object.set("purpleNameCentre", Point(d.purpleNameCentre));
  object.set("purpleNameDegrees", d.purpleNameDegrees);
  object.set("wavelengthTicks", Array(d.wavelengthTicks, Tick));
  object.set("white", Point(d.white));
  object.set("whiteName", Text(d.whiteName));
  object.set("hasColour", d.hasColour);
  object.set("colour", Point(d.colour));
  object.set("colourName", Text(d.colourName));
  object.set("hasRay", d.hasRay);
  object.set("boundary", Point(d.boundary));
  object.set("opposite", Point(d.opposite));
  object.set("beyondBoundary", d.beyondBoundary);
  object.set("boundaryName", Text(d.boundaryName));
  object.set("oppositeName", Text(d.oppositeName));
  object.set("values", Array(d.values, Text));
  object.set("note", Array(d.note, Text));
  object.set("failed", d.failed);
  return object;
}

// The short results beside the diagram: the numbers as the report writes them (the purities
// pe and pc with four decimals, as W, S, V), and W, S, V as numbers for the bars.
val Summary(const Characterisation& rec) {
  val object = val::object();
  object.set("ok", rec.ok != 0);
  object.set("hasHue", rec.ok != 0 && rec.yV > 0);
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
  object.set("message", rec.message);
  return object;
}

/*
 * "Berechnen": the three field texts read as the window reads them, one characterisation,
 * and from it the report's lines (exactly the window's), the diagram and the summary.
 */
val Compute(const std::string& textX, const std::string& textY, const std::string& textZ) {
  const TypedColour c = ReadAndCharacterise(textX, textY, textZ);
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  AppendCharacterisationReport(output, c.X, c.Y, c.Z, c.rec);

  val result = val::object();
  result.set("lines", Lines(lines.lines));
  result.set("diagram", Diagram(LayOutChromaticityDiagram(c.X, c.Y, c.Z, c.rec)));
  result.set("summary", Summary(c.rec));
  return result;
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
  emscripten::function("referenceTestLines", &xyzwsv::ReferenceTestLines);
  emscripten::function("startState", &xyzwsv::StartState);
  emscripten::function("formatFixed", &xyzwsv::FormatFixedText);
  emscripten::function("readNumberField", &xyzwsv::ReadNumberFieldText);
}
