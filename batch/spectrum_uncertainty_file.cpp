/*
 * Turns a CSV-like text of uncertainty components into two parallel lists: the components and, for
 * each one, the name of a spectrum column holding its u, or nothing. The reading loop skips blank
 * lines and comments, insists on one header line, then takes the kind first, because the parsers
 * of u and of the correlation depend on the flags it sets. Those parsers return false with a bare
 * reason, and the loop adds the line number and the full stop. The first refused line ends the
 * reading. A separate function words the errors of the later covariance calculation.
 */
#include "batch/spectrum_uncertainty_file.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "batch/batch_reader.h"
#include "batch/csv_line.h"
#include "batch/table_layout.h"
#include "text/ascii_text.h"
#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/visible_text.h"

namespace xyzwsv {

namespace {

// The order here is also the order in which a line's fields are read, and the array's size is the
// exact number of fields required of each line.
constexpr std::string_view kHeader[] = {"name", "kind", "u", "correlation"};

std::string Quoted(std::string_view text) {
  return "\u201E" + VisibleText(text) + "\u201C";
}

// "u" of a line: a number >= 0, a percentage (multiplicative only) or column:NAME.
bool ReadU(std::string_view field, bool decimalComma, SpectrumErrorComponent& c,
           std::string& column, std::string& why) {
  // The name after the seven characters of "column:" keeps its case. On this path c.u stays as it
  // was, and a non-empty column tells the caller that u comes from the spectrum file.
  if (StartsWithIgnoringAsciiCase(field, "column:")) {
    column = std::string(TrimBlanks(field.substr(7)));
    if (c.wavelengthShift || column.empty()) {
      why = c.wavelengthShift ? "eine Verschiebung hat eine Zahl u in nm, keine Spalte"
                              : "nach column: fehlt der Name der Spalte";
      return false;
    }
    return true;
  }
  double scale = 1;
  if (!field.empty() && field.back() == '%') {
    if (!c.multiplicative) {
      why = "nur multiplicative nimmt u in Prozent";
      return false;
    }
    // "1 %" becomes "1 " without its sign, hence the second trim; it is then stored as 1 * 0.01 =
    // 0.01, the same as a plain 0.01.
    field = TrimBlanks(field.substr(0, field.size() - 1));
    scale = 0.01;
  }
  const std::optional<double> u = BatchFieldNumber(field, decimalComma);
  if (!u || *u < 0) {
    why = "u muss eine Zahl >= 0 sein (oder column:NAME), angegeben: " + Quoted(field);
    return false;
  }
  c.u = *u * scale;
  return true;
}

bool ReadCorrelation(std::string_view field, bool decimalComma, SpectrumErrorComponent& c,
                     std::string& why) {
  // A shift moves the whole wavelength scale at once, so there is nothing to choose: c.correlation
  // keeps its default, and a word such as "fourier 5" is refused.
  if (c.wavelengthShift) {
    if (field.empty() || EqualsIgnoringAsciiCase(field, "full")) return true;
    why =
        "eine Verschiebung der Wellenlängen ist eine, allen gemeinsam: Korrelation leer "
        "oder full";
    return false;
  }
  const std::size_t blank = field.find(' ');
  const std::string_view word = field.substr(0, blank);
  // "fourier 5" gives the word "fourier" and the rest "5". Without a blank the rest must be set
  // empty by hand, since substr(npos) would throw.
  const std::string_view rest =
      blank == std::string_view::npos ? std::string_view() : TrimBlanks(field.substr(blank));
  const std::optional<double> number = BatchFieldNumber(rest, decimalComma);
  // Requiring an empty rest sends "full 3" to the last branch, where it is refused as unknown
  // instead of losing its 3.
  if (EqualsIgnoringAsciiCase(word, "uncorrelated") && rest.empty()) {
    c.correlation = SpectrumErrorCorrelation::kUncorrelated;
  } else if (EqualsIgnoringAsciiCase(word, "full") && rest.empty()) {
    c.correlation = SpectrumErrorCorrelation::kFull;
  } else if (EqualsIgnoringAsciiCase(word, "fourier")) {
    // The range is tested before the cast to int below, so the cast cannot overflow; 2.5 fails
    // against its floor of 2, and so would a NaN, which passes both range comparisons.
    if (!number || *number < 1 || *number > 1000 || *number != std::floor(*number)) {
      why =
          "fourier braucht die Zahl der Harmonischen (eine ganze Zahl von 1 bis 1000), "
          "etwa fourier 5";
      return false;
    }
    c.correlation = SpectrumErrorCorrelation::kFourier;
    c.harmonics = static_cast<int>(*number);
  } else if (EqualsIgnoringAsciiCase(word, "exponential")) {
    // Zero is refused as well, because the length is the divisor in exp(-|l1 - l2| / L).
    if (!number || *number <= 0) {
      why = "exponential braucht die Korrelationslänge in nm (> 0), etwa exponential 20";
      return false;
    }
    c.correlation = SpectrumErrorCorrelation::kExponential;
    c.lengthNm = *number;
  } else {
    why = "Korrelation " + Quoted(field) +
          " unbekannt; erlaubt sind uncorrelated, full, fourier N und exponential L";
    return false;
  }
  return true;
}

}  // namespace

// The views point to string literals and stay valid for the whole run. kNone gives an empty text.
std::string_view SpectrumCovarianceErrorText(SpectrumCovarianceError error) {
  switch (error) {
    case SpectrumCovarianceError::kSpectrum:
      return "Das Spektrum ist nicht verwendbar.";
    case SpectrumCovarianceError::kColumnLength:
      return "Eine Spalte der Unsicherheiten hat eine andere L\u00E4nge als das Spektrum.";
    case SpectrumCovarianceError::kBadComponent:
      return "Eine Unsicherheit der Spalte ist negativ oder keine endliche Zahl.";
    case SpectrumCovarianceError::kShiftOutOfRange:
      return "Die verschobenen Wellenl\u00E4ngen verlassen 300 bis 1000 nm.";
    case SpectrumCovarianceError::kNone:
      break;
  }
  return {};
}

bool ReadSpectrumUncertaintyFile(std::istream& in, SpectrumUncertaintyFile& file,
                                 std::string& error) {
  // Results of an earlier call are dropped first. After a failure the struct may still hold the
  // components read before the refused line, so use it only when true is returned.
  file = SpectrumUncertaintyFile{};
  std::string line;
  std::int64_t number = 0;
  bool headerRead = false;
  const std::string expected = "erwartet name,kind,u,correlation";
  while (std::getline(in, line)) {
    // Skipped lines count too, so that the number in a message is the one an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view text = line;
    // A byte order mark left in place would stick to "name" and make a correct header fail.
    if (number == 1) text = WithoutUtf8ByteOrderMark(text);
    if (TrimBlanks(text).empty() || TrimBlanks(text).front() == '#') continue;
    // Chosen anew for each line: a header with commas may be followed by rows with semicolons, and
    // the decimal comma follows the line's own separator.
    const char separator = LineSeparator(text, SeparatorChoice::kRecognised);
    std::vector<std::string> fields = SplitFields(text, separator);
    for (std::string& field : fields) field = std::string(TrimBlanks(field));
    const std::string where = "Unsicherheitsdatei, Zeile " + IntegerText(number) + ": ";
    if (!headerRead) {
      bool header = fields.size() == std::size(kHeader);
      for (std::size_t k = 0; header && k < fields.size(); ++k) {
        header = EqualsIgnoringAsciiCase(fields[k], kHeader[k]);
      }
      if (!header) {
        error = where + "die Kopfzeile fehlt, " + expected + ".";
        return false;
      }
      headerRead = true;
      continue;
    }
    // "noise,additive,0,5,full" is refused here with five fields: a decimal comma needs semicolons
    // between the fields.
    if (fields.size() != std::size(kHeader)) {
      error = where + IntegerText(static_cast<std::int64_t>(fields.size())) + " Felder, " +
              expected + ".";
      return false;
    }
    SpectrumErrorComponent c;
    c.name = fields[0];
    const std::string& kind = fields[1];
    if (EqualsIgnoringAsciiCase(kind, "shift")) {
      c.wavelengthShift = true;
    } else if (EqualsIgnoringAsciiCase(kind, "multiplicative")) {
      c.multiplicative = true;
    } else if (!EqualsIgnoringAsciiCase(kind, "additive")) {
      error = where + "Art " + Quoted(kind) +
              " unbekannt; erlaubt sind additive, multiplicative und shift.";
      return false;
    }
    std::string column;
    std::string why;
    const bool decimalComma = DecimalCommaWith(separator);
    if (!ReadU(fields[2], decimalComma, c, column, why) ||
        !ReadCorrelation(fields[3], decimalComma, c, why)) {
      error = where + why + ".";
      return false;
    }
    // Both lists grow together, so index i means the same component in each; an empty column name
    // is stored too.
    file.components.push_back(std::move(c));
    file.columnNames.push_back(std::move(column));
  }
  // getline also ends the loop on a read error; without this test a partly read file would pass as
  // complete.
  if (in.bad()) {
    error = "Die Unsicherheitsdatei kann nicht gelesen werden.";
    return false;
  }
  if (file.components.empty()) {
    error = headerRead ? "Die Unsicherheitsdatei nennt keine Komponente."
                       : "Die Unsicherheitsdatei ist leer; " + expected + ".";
    return false;
  }
  return true;
}

}  // namespace xyzwsv
