// The calculator's engine for the browser page: the same colorimetry, reports, batch CSV and
// SVG diagram as the window and the command line, handed to JavaScript as plain objects (no
// handles to release). Every number text and the picture are made here, never in JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_command.h"
#include "batch/spectrum_command.h"
#include "batch/spectrum_reader.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/contents_colour.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/tristimulus_weights.h"
#include "colorimetry/white_point.h"
#include "colorimetry/white_points.h"
#include "diagram/chromaticity_diagram.h"
#include "diagram/display_colour.h"
#include "diagram/hue_page.h"
#include "diagram/svg_diagram.h"
#include "diagram/svg_hue_page.h"
#include "diagram/svg_spectrum_plot.h"
#include "diagram/uncertainty_layout.h"
#include "reports/characterisation_report.h"
#include "reports/field_reading.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "reports/reference_text.h"
#include "reports/result_fields.h"
#include "reports/uncertainty_report.h"
#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/quoted_excerpt.h"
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

// A text property of an object from the page; empty when it is missing or no text.
std::string TextOf(const val& object, const char* key) {
  const val property = object[key];
  return property.isString() ? property.as<std::string>() : std::string();
}

// The observer of the page's choice: 10 the CIE 1964 one, anything else the CIE 1931 one.
Observer ObserverOf(const val& choice) {
  const val observer = choice["observer"];
  return observer.isNumber() && observer.as<double>() == 10 ? Observer::kTenDegree
                                                            : Observer::kTwoDegree;
}

/*
 * What the page measures against: its choice of white point and observer, handed over as
 * { white, x, y, observer }: white "E" (the default), "A", "C", "D50", "D65", or "xy" for the
 * white point typed as x and y (the texts of its two fields, read as the window reads a
 * field, and only when each is wholly a number); observer 2 or 10. E is the command line
 * without --white: E itself, or for a file of spectra (`spectrum` not null) the perfect
 * reflector's white under the spectra's illuminant, as `xyzwsv-cli spectrum` takes it.
 * False with the German reason in `refusal` for a white point that is none.
 */
bool MakePageReference(const val& choice, const SpectrumValueKind* spectrum, ColourReference& ref,
                       std::string& refusal) {
  const std::string white = TextOf(choice, "white");
  const Observer observer = ObserverOf(choice);
  WhitePointError error = WhitePointError::kNone;
  if (white == "xy") {
    const std::string textX = TextOf(choice, "x");
    const std::string textY = TextOf(choice, "y");
    const FieldValue x = ReadWholeNumberField(textX);
    const FieldValue y = ReadWholeNumberField(textY);
    if (!x.whole || !y.whole) {
      refusal = "Der Weißpunkt braucht zwei Zahlen x und y; gelesen: x " + QuotedExcerpt(textX) +
                ", y " + QuotedExcerpt(textY) + ".";
      return false;
    }
    error = MakeColourReference(observer, x.value, y.value, ref);
  } else if (white == "E" || white.empty()) {
    if (spectrum) {
      SpectrumValueKind kind = *spectrum;
      kind.observer = observer;
      error = MakeSpectrumColourReference(kind, ref);
    } else {
      error = MakeColourReference(observer, kWhiteE, kWhiteE, ref);
    }
  } else {
    error = MakeColourReference(observer, white, ref);
  }
  if (error == WhitePointError::kNone) return true;
  const std::string chart =
      observer == Observer::kTenDegree ? "10°-Normalbeobachters" : "2°-Normalbeobachters";
  refusal = error == WhitePointError::kUnknownName
                ? "Einen Weißpunkt " + QuotedExcerpt(white) + " gibt es nicht."
                : "Der Weißpunkt liegt nicht innerhalb der Normfarbtafel des " + chart +
                      " (Spektralfarbenzug und Purpurgerade); ein Weißpunkt muss darin liegen.";
  return false;
}

// What the page is handed instead of a result when its white point is none.
val Refused(const std::string& refusal) {
  val object = val::object();
  object.set("refused", refusal);
  return object;
}

/*
 * The page's choice checked: `ok`, or the reason in `message`; `note`, the line the report
 * adds for it (empty for E with 2°); `designations`, whether it is E with 2°, the reference
 * of Zarev's designations and the way back; and the choice as the command line's --white value for
 * the page's address (`white`: empty for E, the name, or x,y in shortest texts that read
 * back to the very numbers), with `observer`, 2 or 10.
 */
val ReferenceState(const val& choice) {
  ColourReference ref;
  std::string refusal;
  val state = val::object();
  state.set("ok", MakePageReference(choice, nullptr, ref, refusal));
  state.set("message", refusal);
  if (!refusal.empty()) return state;
  state.set("note", ReferenceNote(ref));
  state.set("designations", IsDefaultColourReference(ref));
  std::string white;
  if (TextOf(choice, "white") == "xy") {
    char buffer[kShortestNumberRoom];
    white.assign(buffer, WriteShortestNumber(buffer, ref.WhiteX()));
    white += ',';
    white.append(buffer, WriteShortestNumber(buffer, ref.WhiteY()));
  } else if (ref.whiteName != "E") {
    white = std::string(ref.whiteName);
  }
  state.set("white", white);
  state.set("observer", static_cast<int>(ref.observer));
  return state;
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
// Forel-Ule class (0: none) with its colour for a swatch (display_colour.h). `designations`:
// whether the reference is E with 2°, the one Zarev's designations (and hue pages) are
// defined against.
val Summary(const Characterisation& rec, std::string_view message, const ColourReference& ref) {
  val object = val::object();
  object.set("designations", IsDefaultColourReference(ref));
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

// The report lines (naming the white point and observer when they are not E and 2°), the
// diagram on the observer's chart with its white point, as the SVG renderer writes it (with the
// listed colours as dots: chromaticities in pairs, see AddListedColours) and the summary of one
// colour.
val Shown(double X, double Y, double Z, const Characterisation& rec, std::string_view message,
          const ColourReference& ref, const val& listed) {
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  AppendCharacterisationReport(output, X, Y, Z, rec, message, ref);

  ChromaticityDiagram diagram = LayOutChromaticityDiagram(X, Y, Z, rec, message, ref);
  AddListedColours(diagram, emscripten::convertJSArrayToNumberVector<double>(listed));
  val result = val::object();
  result.set("lines", Lines(lines.lines));
  result.set("svg", ChromaticityDiagramSvg(diagram));
  result.set("geometry", Geometry(diagram));
  result.set("summary", Summary(rec, message, ref));
  return result;
}

// How a field's text was read: the window reads the leading number (ReadNumberField) and
// goes on; `whole` tells whether that number is all the text is, and `note` says what was
// read when it is not, as the window marks its field („3o“ gelesen als 3).
val Reading(const std::string& text, const FieldValue& number) {
  val object = val::object();
  object.set("whole", number.whole);
  object.set("note", FieldReadingNote(text, number));
  return object;
}

// One field's text read (the page marks a field as it is typed into).
val FieldReading(const std::string& text) {
  return Reading(text, ReadWholeNumberField(text));
}

/*
 * "Berechnen": the three field texts read as the window reads them, each once, one
 * characterisation against the page's choice of white point and observer, and from it the report's
 * lines (exactly the window's), the diagram and the summary, with how each field was read
 * (`readings`, as FieldReading gives them).
 */
val Compute(const std::string& textX, const std::string& textY, const std::string& textZ,
            const val& listed, const val& choice) {
  ColourReference ref;
  std::string refusal;
  if (!MakePageReference(choice, nullptr, ref, refusal)) return Refused(refusal);
  const FieldValue read[3] = {ReadWholeNumberField(textX), ReadWholeNumberField(textY),
                              ReadWholeNumberField(textZ)};
  Characterisation rec;
  Characterise(read[0].value, read[1].value, read[2].value, ref, rec);
  val result = Shown(read[0].value, read[1].value, read[2].value, rec, rec.message, ref, listed);
  val readings = val::array();
  const std::string* texts[3] = {&textX, &textY, &textZ};
  for (int i = 0; i < 3; ++i) readings.call<void>("push", Reading(*texts[i], read[i]));
  result.set("readings", readings);
  return result;
}

// JavaScript's Math.round, which the page has always rounded the pointer's chromaticity
// with: the nearest whole number, halves upwards, and -0 for -0.5 <= value < 0.
double RoundHalfUp(double value) {
  const double down = std::floor(value);
  const double rounded = value - down >= 0.5 ? down + 1 : down;
  return rounded == 0 ? std::copysign(0.0, value) : rounded;
}

/*
 * A click in the diagram: the chromaticity under the pointer (x, y, to four decimals) at the
 * luminance the Y field reads, as the fields' texts the window's echo writes (four
 * decimals): X = x·Y/y, Z = (1 − x − y)·Y/y. No chromaticity can be set at a Y that is not
 * above zero and finite: there the ideal white's luminance stands in, and `Y` holds its text
 * (else Y is left out: the field keeps its text). null for a point outside the plot.
 */
val ColourAtChromaticity(double pointerX, double pointerY, const std::string& textY) {
  const double x = RoundHalfUp(pointerX * 10000) / 10000;
  const double y = RoundHalfUp(pointerY * 10000) / 10000;
  const DiagramFrame plot;
  if (x < 0 || y <= 0 || x > plot.xMax || y > plot.yMax) return val::null();
  val colour = val::object();
  double Y = ReadNumberField(textY);
  if (!(Y > 0 && std::isfinite(Y))) {
    Y = 100;
    colour.set("Y", FormatFixed(Y, 4));
  }
  colour.set("X", FormatFixed((x * Y) / y, 4));
  colour.set("Z", FormatFixed(((1 - x - y) * Y) / y, 4));
  return colour;
}

// A record of the engine's own CSV (RFC 4180 as AppendCsvField writes it: quoted fields with
// doubled quotes, which may hold line ends; "\n" ends a record): its fields, views into the
// CSV or, for a quoted field, into `unquoted`.
struct CsvRecord {
  std::vector<std::string_view> fields;
  std::deque<std::string> unquoted;
};

// Reads the record at `at` into `record`; returns where the next record starts.
std::size_t NextCsvRecord(std::string_view csv, std::size_t at, CsvRecord& record) {
  record.fields.clear();
  record.unquoted.clear();
  for (;;) {
    if (at < csv.size() && csv[at] == '"') {
      std::string& text = record.unquoted.emplace_back();
      ++at;
      for (;;) {
        const std::size_t quote = std::min(csv.find('"', at), csv.size());
        text.append(csv.substr(at, quote - at));
        at = quote + 1;
        if (at >= csv.size() || csv[at] != '"') break;
        text.push_back('"');
        ++at;
      }
      record.fields.push_back(text);
      at = std::min(at, csv.size());
    } else {
      const std::size_t end = std::min(csv.find_first_of(",\n", at), csv.size());
      record.fields.push_back(csv.substr(at, end - at));
      at = end;
    }
    if (at >= csv.size()) return at;
    if (csv[at++] == '\n') return at;
  }
}

// A column of the page's table: a field of kResultFields with a title, or a leading column
// the CSV holds before the result fields (a spectrum's name, a colour list's carried columns
// such as names and IDs). "number": shown rounded to `decimals`; "class": a whole number;
// "text": as it is.
struct TableColumn {
  std::string key;
  std::string title;
  std::string_view kind;
  int decimals;
  bool onlyWithResult;  // none in a row without a result (a number of the result)
  std::size_t at;       // its place in the CSV's records
};

// The CSV's columns before the result fields: the header's fields beyond kResultFieldCount
// (the writer puts a spectrum's name or the carried columns first).
std::size_t LeadingColumnCount(const CsvRecord& header) {
  return header.fields.size() > kResultFieldCount ? header.fields.size() - kResultFieldCount : 0;
}

// The table's columns: `leading` text columns titled by `leadingTitles` (when given), then the
// result fields with a title.
std::vector<TableColumn> TableColumns(std::size_t leading,
                                      const std::vector<std::string>& leadingTitles = {}) {
  std::vector<TableColumn> columns;
  for (std::size_t c = 0; c < leading; ++c) {
    const std::string title = c < leadingTitles.size() ? leadingTitles[c] : std::string();
    columns.push_back({title, title, "text", -1, false, c});
  }
  for (std::size_t f = 0; f < kResultFieldCount; ++f) {
    const ResultField& field = kResultFields[f];
    if (field.title[0] == '\0') continue;
    const char* kind = field.kind == FieldKind::kMessage ? "text"
                       : field.kind == FieldKind::kWhole ? "class"
                                                         : "number";
    columns.push_back({std::string(field.key), std::string(field.title), kind, field.decimals,
                       field.kind == FieldKind::kReal, leading + f});
  }
  return columns;
}

// The place of result field `key` in the CSV's records.
std::size_t FieldPlace(std::string_view key, std::size_t leading) {
  std::size_t f = 0;
  while (f + 1 < kResultFieldCount && key != kResultFields[f].key) ++f;
  return leading + f;
}

// A copy of `values` as a JavaScript typed array (new T(view) copies out of the module's
// memory), so that the worker can hand its buffer over.
template <typename T>
val TypedArray(const char* type, const std::vector<T>& values) {
  return val::global(type).new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// A number field of the CSV read back: its shortest text read exactly, "inf", "-inf" and
// "nan" as written; an empty field (a line without a colour) as NaN.
double CsvNumber(std::string_view text) {
  return text.empty() ? std::numeric_limits<double>::quiet_NaN() : ParseReal(text);
}

// A record's fields, as many as a row has (a short record reads as empty fields).
std::string_view FieldOf(const CsvRecord& record, std::size_t at) {
  return at < record.fields.size() ? record.fields[at] : std::string_view();
}

// The CSV's bytes as a Uint8Array of their own (a copy out of the module's memory), saved as
// they are.
val CsvBytes(const std::string& csv) {
  const auto* data = reinterpret_cast<const unsigned char*>(csv.data());
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(csv.size(), data));
}

/*
 * What a run hands the page: the CSV's bytes as a Uint8Array (saved as they are), the
 * messages of the error output and the exit status, and what the page needs of all rows at
 * once: `count` rows, `failed` of them without a result, per row `good` (1: a result), where
 * each row starts in the CSV (`starts`, one more for the end), the chromaticities x, y of the
 * rows with a result in pairs (the diagram's dots), the table's `columns` (key, title,
 * kind, decimals), `leading`, how many of them the CSV holds before the result fields (a
 * spectrum's name, titled "Name"; a colour list's carried columns, titled as in its header),
 * and the `note` naming the white point and observer (empty for E with 2°). The rows' cells
 * are made when they are shown (ListCells).
 */
val CsvRun(const std::string& csv, const std::string& messages, int status, bool spectra,
           const ColourReference& ref) {
  CsvRecord record;
  std::size_t at = NextCsvRecord(csv, 0, record);  // the header
  const std::size_t leading = LeadingColumnCount(record);
  std::vector<std::string> leadingTitles;
  for (std::size_t c = 0; c < leading; ++c) {
    leadingTitles.push_back(spectra ? std::string("Name") : std::string(record.fields[c]));
  }
  const std::size_t okAt = FieldPlace("ok", leading);
  const std::size_t xAt = FieldPlace("x", leading);
  const std::size_t yAt = FieldPlace("y", leading);
  std::vector<std::uint8_t> good;
  std::vector<double> starts;
  std::vector<double> chromaticities;
  while (at < csv.size()) {
    starts.push_back(static_cast<double>(at));
    at = NextCsvRecord(csv, at, record);
    const bool result = FieldOf(record, okAt) == "1";
    good.push_back(result ? 1 : 0);
    if (result) {
      chromaticities.push_back(CsvNumber(FieldOf(record, xAt)));
      chromaticities.push_back(CsvNumber(FieldOf(record, yAt)));
    }
  }
  starts.push_back(static_cast<double>(at));
  val columns = val::array();
  // No header: nothing was read (UTF-16 input), and the table has no columns.
  for (const TableColumn& column :
       csv.empty() ? std::vector<TableColumn>() : TableColumns(leading, leadingTitles)) {
    val object = val::object();
    object.set("key", column.key);
    object.set("title", column.title);
    object.set("kind", std::string(column.kind));
    object.set("decimals", column.decimals);
    columns.call<void>("push", object);
  }
  val run = val::object();
  run.set("csv", CsvBytes(csv));
  run.set("messages", messages);
  run.set("status", status);
  run.set("leading", leading);
  run.set("count", good.size());
  run.set("failed", static_cast<std::size_t>(std::count(good.begin(), good.end(), 0)));
  run.set("good", TypedArray("Uint8Array", good));
  run.set("starts", TypedArray("Float64Array", starts));
  run.set("chromaticities", TypedArray("Float64Array", chromaticities));
  run.set("columns", columns);
  run.set("note", ReferenceNote(ref));
  return run;
}

/*
 * The table's cells of some rows of a run's CSV (`rows`: their bytes, from one row's start to
 * another's), one entry per column of CsvRun's `columns`: `shown`, what a cell shows, and
 * `full`, the CSV's text for its title. A number is shown rounded for reading as the diagram
 * writes its values (DiagramNumber: `decimals` after the point, from 10^7 on in scientific
 * form, so that 1e300 stays a short text); a row without a result shows the values read and
 * its message, and no numbers of a result; no number (NaN, an empty field) shows nothing.
 */
val ListCells(const std::string& rows, std::size_t leading) {
  const std::vector<TableColumn> columns = TableColumns(leading);
  std::vector<val> shown;
  std::vector<val> full;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    shown.push_back(val::array());
    full.push_back(val::array());
  }
  const std::size_t okAt = FieldPlace("ok", leading);
  CsvRecord record;
  std::size_t at = 0;
  while (at < rows.size()) {
    at = NextCsvRecord(rows, at, record);
    const bool result = FieldOf(record, okAt) == "1";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const TableColumn& column = columns[c];
      const std::string text(FieldOf(record, column.at));
      std::string cell = text;
      if (column.kind == "number") {
        const double value = column.onlyWithResult && !result
                                 ? std::numeric_limits<double>::quiet_NaN()
                                 : CsvNumber(text);
        cell = value != value ? std::string() : DiagramNumber(value, column.decimals);
      }
      shown[c].call<void>("push", cell);
      full[c].call<void>("push", text);
    }
  }
  val cells = val::array();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    val column = val::object();
    column.set("shown", shown[c]);
    column.set("full", full[c]);
    cells.call<void>("push", column);
  }
  return cells;
}

/*
 * The record of a chosen row (its bytes in the CSV): whether its line held a colour
 * (`colour`), the texts of the values read (X, Y, Z, as the CSV writes them: the shortest
 * digits that read back to the very values, which the page puts into its fields) and the
 * row's message.
 */
val ListRecord(const std::string& row, std::size_t leading) {
  CsvRecord record;
  NextCsvRecord(row, 0, record);
  const std::string_view X = FieldOf(record, FieldPlace("X", leading));
  val object = val::object();
  object.set("colour", !X.empty());
  object.set("X", std::string(X));
  object.set("Y", std::string(FieldOf(record, FieldPlace("Y", leading))));
  object.set("Z", std::string(FieldOf(record, FieldPlace("Z", leading))));
  object.set("message", std::string(FieldOf(record, FieldPlace("message", leading))));
  return object;
}

/*
 * What the page says it recognised in a colour list, from the batch reader's own search
 * (table_layout.h): the separator, the lines skipped before the table (the sentence the
 * command line writes to its error output) and where the table starts, with or without its
 * header. Empty when no table starts: the list is then read strictly from its first line, and
 * the rows' messages say why.
 */
std::string ColourListLayoutNote(const std::string& input) {
  const TableLayout layout = RecogniseTableLayout(
      input, SeparatorChoice::kRecognised,
      [](const std::vector<std::string>& fields, char) { return HeaderNamesXyz(fields); });
  if (!layout.found) return std::string();
  if (layout.skippedLines > 0) {
    return SkippedLinesMessage(layout.skippedLines, layout.header, layout.separatorName);
  }
  return "Die Tabelle beginnt in Zeile " + IntegerText(layout.firstLine) +
         (layout.header ? " mit ihrer Kopfzeile" : " mit ihrer ersten Zeile") +
         ", getrennt durch " + layout.separatorName + ".";
}

// The page's choice of the CSV's form: "de" (semicolons, decimal commas, `--csv de`), else the
// exact default.
CsvFormat CsvFormatOf(const std::string& style) {
  CsvFormat format;
  ParseCsvStyle(style, format);
  return format;
}

// `xyzwsv-cli batch [--white …] [--observer …] [--csv …]` on one thread (the page has no
// threads): a named table's carried columns (names, IDs) kept before the result columns, as
// the command line keeps them. The CSV on `out`, the error output on `err`; the exit status.
int RunPageBatch(const std::string& input, const ColourReference& ref, const CsvFormat& format,
                 std::ostream& out, std::ostream& err) {
  std::istringstream in(input);
  BatchOptions options;
  options.format = format;
  return RunBatch(in, out, err, 1, nullptr, ref, options);
}

/*
 * A table of colours, read and written by the very code of `xyzwsv-cli batch`: the input's
 * bytes in, the CSV's bytes out (a copy, as a Uint8Array, so that a download is byte for byte
 * the command line's file), with the messages the command line writes to its error output,
 * its exit status and what the reader recognised (`layout`, ColourListLayoutNote).
 */
val RunBatchBytes(const std::string& input, const val& choice) {
  ColourReference ref;
  std::string refusal;
  if (!MakePageReference(choice, nullptr, ref, refusal)) return Refused(refusal);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunPageBatch(input, ref, CsvFormat(), out, err);
  val run = CsvRun(out.str(), err.str(), status, false, ref);
  run.set("layout", ColourListLayoutNote(input));
  return run;
}

// The CSV alone of a table of colours in the page's choice of form `style` (a download:
// `xyzwsv-cli batch --csv de` for "de"): { csv } as a Uint8Array, or the refusal.
val BatchCsvBytes(const std::string& input, const val& choice, const std::string& style) {
  ColourReference ref;
  std::string refusal;
  if (!MakePageReference(choice, nullptr, ref, refusal)) return Refused(refusal);
  std::ostringstream out;
  std::ostringstream err;
  RunPageBatch(input, ref, CsvFormatOf(style), out, err);
  val result = val::object();
  result.set("csv", CsvBytes(out.str()));
  return result;
}

// How the page's choice of a spectrum file's kind reads: "reflectance" (factors 0..1, the
// default), "percent" (factors in percent, --percent) or "emission" (a light source), with
// the illuminant of the factors ("E", the default, "A", "C", "D50", "D65": --illuminant; a
// light source is its own) and the observer of the page's choice (--observer).
SpectrumOptions SpectrumOptionsOf(const std::string& kind, const std::string& illuminant,
                                  const val& choice) {
  SpectrumOptions options;
  options.kind = kind == "emission" ? SpectrumKind::kEmission : SpectrumKind::kReflectance;
  options.percent = kind == "percent";
  for (const IlluminantName& name : kIlluminantNames) {
    if (name.name == illuminant && options.kind != SpectrumKind::kEmission) {
      options.illuminant = name.illuminant;
    }
  }
  options.observer = ObserverOf(choice);
  return options;
}

// Whether the page reads a file as spectra (spectrum_reader.h); `start` is its first bytes.
bool IsSpectrumFile(const std::string& start) {
  return LooksLikeSpectrumFile(start);
}

/*
 * A file of spectra, read and written by the very code of `xyzwsv-cli spectrum
 * [--percent|--emission] [--illuminant …] [--white …] [--observer …] FILE`: the CSV's bytes
 * as RunBatchBytes hands them over.
 */
val RunSpectrumBytes(const std::string& input, const std::string& kind,
                     const std::string& illuminant, const val& choice) {
  SpectrumOptions options = SpectrumOptionsOf(kind, illuminant, choice);
  ColourReference ref;
  std::string refusal;
  if (!MakePageReference(choice, &options, ref, refusal)) return Refused(refusal);
  options.reference = &ref;
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunSpectrum(in, "Datei", options, out, err, true);
  return CsvRun(out.str(), err.str(), status, true, ref);
}

// The CSV alone of a file of spectra in the page's choice of form `style`, as BatchCsvBytes
// (`xyzwsv-cli spectrum --csv de` for "de").
val SpectrumCsvBytes(const std::string& input, const std::string& kind,
                     const std::string& illuminant, const val& choice, const std::string& style) {
  SpectrumOptions options = SpectrumOptionsOf(kind, illuminant, choice);
  ColourReference ref;
  std::string refusal;
  if (!MakePageReference(choice, &options, ref, refusal)) return Refused(refusal);
  options.reference = &ref;
  options.format = CsvFormatOf(style);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  RunSpectrum(in, "Datei", options, out, err, true);
  val result = val::object();
  result.set("csv", CsvBytes(out.str()));
  return result;
}

std::string ValueAxisName(const SpectrumOptions& options) {
  if (options.kind == SpectrumKind::kEmission) return "Strahlung (relativ)";
  return options.percent ? "Remissions-/Transmissionsgrad / %" : "Remissions-/Transmissionsgrad";
}

/*
 * Spectrum `index` of a file of spectra (the row of RunSpectrumBytes's CSV, with the same
 * kind, illuminant and choice): the plot of its values over wavelength and, when it can be
 * used, its report lines, diagram and summary as Shown gives them for its tristimulus values, with
 * its characterisation (the spectrum command's: a light source without W, S, V, the notes in the
 * message). `usable` false: the reason in `message` (the row's), and the plot where the values are
 * numbers.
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

val SpectrumRow(const std::string& input, int index, const std::string& kind,
                const std::string& illuminant, const val& choice, const val& listed) {
  SpectrumOptions options = SpectrumOptionsOf(kind, illuminant, choice);
  ColourReference ref;
  std::string refusal;
  if (!MakePageReference(choice, &options, ref, refusal)) return Refused(refusal);
  options.reference = &ref;
  val result = val::object();
  result.set("usable", false);
  const ReadSpectrumFileCache& file = ReadCached(input);
  const SpectrumTable& table = file.table;
  SpectrumSampling sampling;
  if (!file.read || index < 0 || static_cast<std::size_t>(index) >= table.spectra.size()) {
    return result;
  }
  const SpectrumColumn& spectrum = table.spectra[static_cast<std::size_t>(index)];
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
  val shown = Shown(xyz.X, xyz.Y, xyz.Z, rec, message, ref, listed);
  shown.set("usable", true);
  shown.set("name", spectrum.name);
  shown.set("plot", result["plot"]);
  return shown;
}

// X, Y, Z of a colour of the way back as the page's fields take them: the shortest texts that
// read back to the very numbers, as `xyzwsv-cli colour` prints them.
void SetColourTexts(val& object, const ContentsColour& colour) {
  object.set("X", ShortestNumberText(colour.X));
  object.set("Y", ShortestNumberText(colour.Y));
  object.set("Z", ShortestNumberText(colour.Z));
}

/*
 * The hue page of hue `lambdaText` (the report's wavelength, as `xyzwsv-cli hue-page
 * LAMBDA` reads it) in contents steps of `stepText` ("0.1", "0.05"): `ok`, or the reason in
 * `message`; the SVG of HuePageSvg, byte for byte the command line's, and per patch its
 * SVG `id`, its `designation` and its X, Y, Z as field texts (SetColourTexts), so that a
 * click on a patch makes it the current colour. Against E with 2° only, as the designations.
 */
val HuePageOf(const std::string& lambdaText, const std::string& stepText) {
  val result = val::object();
  int steps = 0;
  const FieldValue lambda = ReadWholeNumberField(lambdaText);
  if (!lambda.whole || !HuePageSteps(ReadNumberField(stepText), steps)) {
    result.set("ok", false);
    result.set("message", std::string("Wellenlänge oder Schritt ist keine Zahl."));
    return result;
  }
  const HuePage page = LayOutHuePage(lambda.value, steps);
  result.set("ok", page.ok);
  result.set("message", std::string(page.message));
  if (!page.ok) return result;
  result.set("name", page.name);
  result.set("fileStem", page.fileStem);
  result.set("svg", HuePageSvg(page));
  val patches = val::array();
  for (const HuePatch& patch : page.patches) {
    val object = val::object();
    object.set("id", PatchId(patch));
    object.set("designation", patch.designation);
    SetColourTexts(object, patch.colour);
    patches.call<void>("push", object);
  }
  result.set("patches", patches);
  return result;
}

/*
 * "Farbe aus Kennzeichnung": the hue lambda and the contents W and S typed (decimal comma or
 * point; each must be wholly one number, as `xyzwsv-cli colour` takes them), the colour of
 * that designation (ColourFromContents, against E with 2°): `ok` with X, Y, Z as field texts
 * and the note of a designation outside the object colours in `message`, or the reason.
 */
val ColourOfDesignation(const std::string& lambdaText, const std::string& textW,
                        const std::string& textS) {
  val result = val::object();
  result.set("ok", false);
  const char* const names[] = {"Lambda", "W", "S"};
  const std::string* const texts[] = {&lambdaText, &textW, &textS};
  double values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const FieldValue read = ReadWholeNumberField(*texts[i]);
    if (!read.whole) {
      result.set("message", std::string(names[i]) +
                                (TrimBlanks(*texts[i]).empty()
                                     ? " ist leer, erwartet eine Zahl."
                                     : " ist keine Zahl: " + QuotedExcerpt(*texts[i]) + "."));
      return result;
    }
    values[i] = read.value;
  }
  ContentsColour colour;
  result.set("ok", ColourFromContents(values[0], values[1], values[2], colour));
  result.set("message", std::string(colour.message));
  SetColourTexts(result, colour);
  return result;
}

// The lines of `xyzwsv-cli uncertainty` for X, Y, Z (or x, y, Y with `chromaticity`), the
// standard uncertainties u and correlations r (rXY, rXZ, rYZ; for x, y, Y: r(x, y), 0, 0), the
// method (0 auto, 1 linear, 2 Monte Carlo), trials (0: adaptive) and seed (a whole number
// below 2^53): the same digits as the command line and Python for the same seed. An empty
// list when the correlations make no covariance.
val UncertaintyLines(double v0, double v1, double v2, double u0, double u1, double u2, double r0,
                     double r1, double r2, bool chromaticity, int method, double trials,
                     double seed) {
  const double values[3] = {v0, v1, v2};
  const double u[3] = {u0, u1, u2};
  const double r[3] = {r0, r1, r2};
  UncertaintyRequest request = UncertaintyRequestFor(
      chromaticity ? UncertaintyInput::kChromaticity : UncertaintyInput::kTristimulus, values, u,
      r);
  request.method = static_cast<UncertaintyMethod>(std::clamp(method, 0, 2));
  request.trials = trials >= 1 && trials <= static_cast<double>(kMaxTrials)
                       ? static_cast<std::uint64_t>(trials)
                       : 0;
  request.stream.seed = seed >= 0 && seed < 0x1p53 ? static_cast<std::uint64_t>(seed) : 0;
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  AppendUncertaintyBlock(output, request);
  return Lines(lines.lines);
}

// One uncertainty field of the page read: `name` its key; empty text gives `empty` (false:
// the field is needed); a number that is not wholly one, or is outside [least, most], is
// noted in `notes` under the key and makes `ok` false.
struct UncertaintyFieldReader {
  const val& texts;
  val notes = val::object();
  bool ok = true;

  double Number(const char* name, const char* shown, double empty, bool needed, double least,
                double most) {
    const std::string text = TextOf(texts, name);
    if (TrimBlanks(text).empty()) {
      if (needed) Note(name, std::string(shown) + " fehlt.");
      return empty;
    }
    const FieldValue read = ReadWholeNumberField(text);
    if (!read.whole || !std::isfinite(read.value)) {
      Note(name, std::string(shown) + " ist keine Zahl: " + QuotedExcerpt(text) + ".");
    } else if (read.value < least || read.value > most) {
      Note(name, std::string(shown) + (least == 0 ? " muss 0 oder größer sein."
                                                  : " muss zwischen -1 und 1 liegen."));
    }
    return read.value;
  }

  std::uint64_t Whole(const char* name, const std::string& expected, std::uint64_t least,
                      std::uint64_t most) {
    const std::string_view text = TrimBlanks(TextOf(texts, name));
    std::uint64_t value = 0;
    if (text.empty()) return 0;
    if (!ParseWholeNumber(text, value) || value < least || value > most) {
      Note(name, expected + ", gelesen: " + QuotedExcerpt(text) + ".");
    }
    return value;
  }

  bool Empty(std::initializer_list<const char*> names) const {
    for (const char* name : names) {
      if (!TrimBlanks(TextOf(texts, name)).empty()) return false;
    }
    return true;
  }

  void Note(const char* name, const std::string& note) {
    notes.set(name, note);
    ok = false;
  }
};

// The numbers of an uncertainty for the page (each NaN where the report writes "–"), the
// Forel-Ule class probabilities 0 (no class) to 21 as a Float64Array.
val UncertaintyNumbers(const ColourUncertainty& r) {
  val n = val::object();
  n.set("method", r.method == UncertaintyMethod::kLinear ? "linear" : "montecarlo");
  n.set("limit", std::string(LinearLimitName(r.limit)));
  n.set("trials", static_cast<double>(r.trials));
  n.set("x", r.estimate.x);
  n.set("y", r.estimate.y);
  const std::pair<const char*, double> numbers[] = {
      {"uX", r.uX},
      {"uY", r.uY},
      {"rXY", r.rXY},
      {"ellipseMajor", r.ellipseMajor},
      {"ellipseMinor", r.ellipseMinor},
      {"ellipseAngle", r.ellipseAngle},
      {"uLambda", r.uLambda},
      {"lambdaLow", r.lambdaLow},
      {"lambdaHigh", r.lambdaHigh},
      {"pSpectral", r.pSpectral},
      {"pPurple", r.pPurple},
      {"pNoHue", r.pNoHue},
      {"uPe", r.uPe},
      {"peLow", r.peLow},
      {"peHigh", r.peHigh},
      {"uPc", r.uPc},
      {"pcLow", r.pcLow},
      {"pcHigh", r.pcHigh},
      {"pOutsideLocus", r.pOutsideLocus},
      {"uW", r.uW},
      {"uS", r.uS},
      {"uV", r.uV},
      {"alphaSd", r.alphaSd},
      {"alphaLow", r.alphaLow},
      {"alphaHigh", r.alphaHigh},
  };
  for (const auto& [name, value] : numbers) n.set(name, value);
  n.set("lambdaCrossesBranches", r.lambdaArcCrossesBranches);
  const std::vector<double> fu(r.fuProbability.begin(), r.fuProbability.end());
  n.set("fuProbability", TypedArray("Float64Array", fu));
  n.set("fuLikely", r.fuLikely);
  val set = val::array();
  for (int k = 0; k < kFuClassSlots; ++k) {
    if ((r.fuSet & (1u << k)) != 0) set.call<void>("push", k);
  }
  n.set("fuSet", set);
  return n;
}

/*
 * "Berechnen" with an uncertainty. `u` holds the texts of the uncertainty fields: `kind` "xyz"
 * (uX, uY, uZ, rXY, rXZ, rYZ: X, Y, Z as the fields read them) or "xy" (ux, uy, rxy, uYxy:
 * x, y of the fields' colour and their Y, a datasheet's tolerance), `method` "auto", "linear"
 * or "montecarlo", `trials` (empty: adaptive) and `seed` (empty: 0). Each is read wholly as
 * one number or refused, never read in part.
 *
 * The fields read (fast, before any propagation): `answer` { given: false } when the kind's
 * fields are all empty (the page computes as without them); else `notes` (the fields not
 * read, by key) and `message` (a refusal) with ok false, and `ready` true when `request`
 * (against `ref`) can be propagated.
 */
struct PageUncertaintyRequest {
  val answer = val::object();
  bool ready = false;
  ColourReference ref;
  UncertaintyRequest request;
  FieldValue read[3];
};

void ReadPageUncertainty(const std::string& textX, const std::string& textY,
                         const std::string& textZ, const val& choice, const val& u,
                         PageUncertaintyRequest& page) {
  val& result = page.answer;
  const bool chromaticity = TextOf(u, "kind") == "xy";
  UncertaintyFieldReader fields{u};
  if (chromaticity ? fields.Empty({"ux", "uy", "rxy", "uYxy"})
                   : fields.Empty({"uX", "uY", "uZ", "rXY", "rXZ", "rYZ"})) {
    result.set("given", false);
    return;
  }
  result.set("given", true);
  result.set("ok", false);
  std::string refusal;
  if (!MakePageReference(choice, nullptr, page.ref, refusal)) {
    result.set("message", refusal);
    return;
  }
  double uncertainty[3];
  double correlation[3] = {0, 0, 0};
  if (chromaticity) {
    uncertainty[0] = fields.Number("ux", "u(x)", 0, true, 0, INFINITY);
    uncertainty[1] = fields.Number("uy", "u(y)", 0, true, 0, INFINITY);
    correlation[0] = fields.Number("rxy", "r(x,y)", 0, false, -1, 1);
    uncertainty[2] = fields.Number("uYxy", "u(Y)", 0, false, 0, INFINITY);
  } else {
    const char* const names[3][2] = {{"uX", "u(X)"}, {"uY", "u(Y)"}, {"uZ", "u(Z)"}};
    const char* const pairs[3][2] = {{"rXY", "r(X,Y)"}, {"rXZ", "r(X,Z)"}, {"rYZ", "r(Y,Z)"}};
    for (int i = 0; i < 3; ++i) {
      uncertainty[i] = fields.Number(names[i][0], names[i][1], 0, true, 0, INFINITY);
      correlation[i] = fields.Number(pairs[i][0], pairs[i][1], 0, false, -1, 1);
    }
  }
  UncertaintyRequest& request = page.request;
  const std::string method = TextOf(u, "method");
  request.method = method == "linear"       ? UncertaintyMethod::kLinear
                   : method == "montecarlo" ? UncertaintyMethod::kMonteCarlo
                                            : UncertaintyMethod::kAuto;
  request.trials = fields.Whole("trials",
                                "Versuche: leer (automatisch) oder eine ganze Zahl von 1 bis " +
                                    IntegerText(static_cast<std::int64_t>(kMaxTrials)),
                                1, kMaxTrials);
  request.stream.seed = fields.Whole(
      "seed", "Startwert: eine ganze Zahl von 0 bis 18446744073709551615", 0, UINT64_MAX);
  result.set("notes", fields.notes);
  if (!fields.ok) return;

  const std::string* texts[3] = {&textX, &textY, &textZ};
  for (int i = 0; i < 3; ++i) page.read[i] = ReadWholeNumberField(*texts[i]);
  request.input = chromaticity ? UncertaintyInput::kChromaticity : UncertaintyInput::kTristimulus;
  request.reference = &page.ref;
  for (int i = 0; i < 3; ++i) request.values[i] = page.read[i].value;
  if (chromaticity) {
    Characterisation rec;
    Characterise(page.read[0].value, page.read[1].value, page.read[2].value, page.ref, rec);
    if (!std::isfinite(rec.x) || !std::isfinite(rec.y) || !(rec.y > 0)) {
      result.set(
          "message",
          std::string("Die Farbe hat keine Farbart x, y, um die eine Toleranz liegen könnte."));
      return;
    }
    request.values[0] = rec.x;
    request.values[1] = rec.y;
    request.values[2] = page.read[1].value;
  }
  CovarianceFromCorrelations(uncertainty, correlation, request.covariance);
  page.ready = true;
}

// The fields' reading alone (ReadPageUncertainty's answer and `ready`): quick enough for the
// page's own thread, which then hands the propagation to its worker.
val UncertaintyFields(const std::string& textX, const std::string& textY, const std::string& textZ,
                      const val& choice, const val& u) {
  PageUncertaintyRequest page;
  ReadPageUncertainty(textX, textY, textZ, choice, u, page);
  page.answer.set("ready", page.ready);
  return page.answer;
}

// The propagation made last and the texts it was read from: a new list drawn under the same
// colour (its dots in the diagram) needs no new one; an adaptive Monte Carlo run of 10^6
// trials takes seconds. The same texts read to the same request, and a propagation of the
// same request and seed gives the same digits, so the kept one is the one that would be made.
struct PropagationCache {
  std::string key;
  UncertaintyRefusal refused = UncertaintyRefusal::kNone;
  ColourUncertainty propagated;
  std::vector<UncertaintyBudgetLine> budget;
};

// Every text a propagation is read from, each with its length before it (no two sets of
// texts give one key).
std::string PropagationKey(const std::string& textX, const std::string& textY,
                           const std::string& textZ, const val& choice, const val& u) {
  std::string key;
  const auto add = [&key](const std::string& text) {
    key += std::to_string(text.size());
    key += ':';
    key += text;
  };
  for (const std::string* text : {&textX, &textY, &textZ}) add(*text);
  for (const char* name : {"white", "x", "y"}) add(TextOf(choice, name));
  add(ObserverOf(choice) == Observer::kTenDegree ? "10" : "2");
  for (const char* name : {"kind", "method", "trials", "seed", "uX", "uY", "uZ", "rXY", "rXZ",
                           "rYZ", "ux", "uy", "rxy", "uYxy"}) {
    add(TextOf(u, name));
  }
  return key;
}

const PropagationCache& Propagated(const std::string& key, const UncertaintyRequest& request) {
  static PropagationCache cache;
  if (cache.key != key) {
    cache.key = key;
    cache.propagated = ColourUncertainty{};
    cache.budget.clear();
    cache.refused = ComputeUncertaintyBlock(request, cache.propagated, cache.budget);
  }
  return cache;
}

/*
 * The whole answer (the fields read as UncertaintyFields reads them): once propagated, ok
 * with what Compute gives (`lines` now the whole block of `xyzwsv-cli uncertainty`, the
 * estimate's report its first `reportLineCount` lines; `svg` the diagram of `uncertainty -o`
 * with the listed colours' dots) and `numbers`, all from one propagation.
 */
val Uncertainty(const std::string& textX, const std::string& textY, const std::string& textZ,
                const val& listed, const val& choice, const val& u) {
  PageUncertaintyRequest page;
  ReadPageUncertainty(textX, textY, textZ, choice, u, page);
  val result = page.answer;
  if (!page.ready) return result;
  const UncertaintyRequest& request = page.request;
  const ColourReference& ref = page.ref;
  const PropagationCache& cached =
      Propagated(PropagationKey(textX, textY, textZ, choice, u), request);
  if (cached.refused != UncertaintyRefusal::kNone) {
    result.set("message", std::string(UncertaintyRefusalText(cached.refused)));
    return result;
  }
  const ColourUncertainty& propagated = cached.propagated;
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  AppendUncertaintyBlock(output, request, propagated, cached.budget);
  double xyz[3];
  InputTristimulus(request.input, request.values, xyz);
  CollectedLines report;
  OutputList reportOutput = CollectInto(report);
  AppendCharacterisationReport(reportOutput, xyz[0], xyz[1], xyz[2], propagated.estimate,
                               propagated.estimate.message, ref);

  ChromaticityDiagram diagram = LayOutUncertaintyDiagram(request, propagated);
  AddListedColours(diagram, emscripten::convertJSArrayToNumberVector<double>(listed));
  result.set("ok", true);
  result.set("lines", Lines(lines.lines));
  result.set("reportLineCount", static_cast<double>(report.lines.size()));
  result.set("svg", ChromaticityDiagramSvg(diagram));
  result.set("geometry", Geometry(diagram));
  result.set("summary", Summary(propagated.estimate, propagated.estimate.message, ref));
  val readings = val::array();
  const std::string* texts[3] = {&textX, &textY, &textZ};
  for (int i = 0; i < 3; ++i) readings.call<void>("push", Reading(*texts[i], page.read[i]));
  result.set("readings", readings);
  result.set("values",
             TypedArray("Float64Array", std::vector<double>(request.values, request.values + 3)));
  result.set("numbers", UncertaintyNumbers(propagated));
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
  // The white points a user can name and the illuminants of reflectance factors, in the
  // order of their tables (E first: the default).
  std::vector<std::string> whites;
  for (const NamedWhitePoint& white : kWhitePoints) {
    if (std::find(whites.begin(), whites.end(), white.name) == whites.end()) {
      whites.emplace_back(white.name);
    }
  }
  std::vector<std::string> illuminants;
  for (const IlluminantName& name : kIlluminantNames) illuminants.emplace_back(name.name);
  state.set("whitePoints", Lines(whites));
  state.set("illuminants", Lines(illuminants));
  return state;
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
  emscripten::function("fieldReading", &xyzwsv::FieldReading);
  emscripten::function("runBatch", &xyzwsv::RunBatchBytes);
  emscripten::function("runSpectrum", &xyzwsv::RunSpectrumBytes);
  emscripten::function("batchCsv", &xyzwsv::BatchCsvBytes);
  emscripten::function("spectrumCsv", &xyzwsv::SpectrumCsvBytes);
  emscripten::function("isSpectrumFile", &xyzwsv::IsSpectrumFile);
  emscripten::function("spectrumRow", &xyzwsv::SpectrumRow);
  emscripten::function("listCells", &xyzwsv::ListCells);
  emscripten::function("listRecord", &xyzwsv::ListRecord);
  emscripten::function("colourAtChromaticity", &xyzwsv::ColourAtChromaticity);
  emscripten::function("referenceTestLines", &xyzwsv::ReferenceTestLines);
  emscripten::function("uncertaintyLines", &xyzwsv::UncertaintyLines);
  emscripten::function("uncertaintyFields", &xyzwsv::UncertaintyFields);
  emscripten::function("uncertainty", &xyzwsv::Uncertainty);
  emscripten::function("startState", &xyzwsv::StartState);
  emscripten::function("referenceState", &xyzwsv::ReferenceState);
  emscripten::function("huePage", &xyzwsv::HuePageOf);
  emscripten::function("colourOfDesignation", &xyzwsv::ColourOfDesignation);
}
