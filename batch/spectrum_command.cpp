/*
 * Turns a table of spectra, one per column over shared wavelengths, into delimited rows of colour
 * values and German messages. RunSpectrumUnderHeader reads the whole table, checks the wavelengths
 * once for all columns, then takes each column through CharacteriseSpectrum and, if asked,
 * AppendSpectrumUncertainty. A column that fails still gets its row, with the reason in it, and
 * the run goes on. Rows leave in pieces through WriteRows, while the error lines are collected and
 * written to err at the end. The message functions turn error codes and positions into text and
 * keep no state.
 */
#include "batch/spectrum_command.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "batch/batch_messages.h"
#include "batch/batch_writer.h"
#include "batch/row_output.h"
#include "batch/spectrum_reader.h"
#include "text/integer_text.h"
#include "text/quoted_excerpt.h"
#include "text/shortest_number.h"
#include "text/visible_text.h"
#include "uncertainty/colour_uncertainty.h"
#include "uncertainty/spectrum_covariance.h"

namespace xyzwsv {
namespace {

// A number for a German message: its shortest exact text with a decimal comma.
std::string NumberText(double value) {
  char buffer[kShortestNumberRoom];
  std::string text(buffer, WriteShortestNumber(buffer, value));
  // Only the decimal point is replaced, as in 380.5 to 380,5. The buffer's text is bounded by what
  // WriteShortestNumber returns, not by a terminating zero.
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

// The place named in a message. places, when given, must have an entry for index; without it the
// samples are counted from one, so index 0 becomes "Stützstelle 1".
std::string PlaceOf(std::size_t index, const std::string* places) {
  return places ? places[index]
                : "Stützstelle " + IntegerText(static_cast<std::int64_t>(index + 1));
}

void AppendSentence(std::string& message, std::string_view sentence) {
  // The blank goes only between sentences, so a message that was empty does not begin with one.
  if (!message.empty()) message.push_back(' ');
  message.append(sentence);
}

// The notes of a usable spectrum, after the characterisation's own message. A light source
// with a hue says what it leaves out in its outcome (Outcome::kLightSource); an achromatic one
// keeps kAchromatic, and the note says it here.
void AppendNotes(const SpectrumSampling& sampling, const SpectrumXyz& xyz, bool emission,
                 const Characterisation& rec, std::string& message) {
  if (IsLightSource(rec) && rec.outcome != Outcome::kLightSource) {
    AppendSentence(message,
                   "Lichtquelle: W, S, V, yS und yV beschreiben Körperfarben und entfallen.");
  }
  // The notes are separate bits, each tested by itself, so one spectrum can collect several
  // sentences, in this order.
  if (xyz.notes & kSpectrumNoteTruncated) {
    AppendSentence(message, "Messbereich " + NumberText(sampling.firstNm) + " bis " +
                                NumberText(sampling.lastNm) +
                                " nm statt 380 bis 780 nm: jenseits davon gilt " +
                                (emission ? "0." : "der Endwert."));
  }
  if (xyz.notes & kSpectrumNoteNegativeValues) {
    AppendSentence(message,
                   xyz.negativeValues == 1
                       ? std::string("1 negativer Wert (Messrauschen?) ist unverändert verwendet.")
                       : IntegerText(static_cast<std::int64_t>(xyz.negativeValues)) +
                             " negative Werte (Messrauschen?) sind unverändert verwendet.");
  }
  if (xyz.notes & kSpectrumNoteLooksLikePercent) {
    AppendSentence(message,
                   "Die meisten Werte sind größer als 1,5: Prozentwerte? Dann mit --percent.");
  }
}

// The text for a file problem, without the hint that SpectrumFileErrorMessage may add. Problems
// tied to one line start with its place; those of the file as a whole do not. kNone gives an empty
// text.
std::string FileErrorMessageWithoutHint(const SpectrumFileError& error, Language language) {
  const std::string line = LinePlace(error.line, language);
  auto text = [language](ReaderText code) { return std::string(ReaderTextOf(code, language)); };
  switch (error.problem) {
    case SpectrumFileProblem::kUtf16:
      return text(ReaderText::kUtf16);
    case SpectrumFileProblem::kReadError:
      return ReadErrorMessage(error.line, language);
    case SpectrumFileProblem::kTooLong:
      return line + text(ReaderText::kTooLong);
    case SpectrumFileProblem::kNoData:
      return text(ReaderText::kNoData);
    case SpectrumFileProblem::kBlankLine:
      return line + text(ReaderText::kBlankSpectrumLine);
    case SpectrumFileProblem::kFieldCount:
      return line + ReaderMessage(ReaderText::kFieldCountPlain, language,
                                  {FieldCountText(error.fieldCount, language),
                                   IntegerText(error.expectedFields)});
    case SpectrumFileProblem::kNoSpectra:
      return text(ReaderText::kNoSpectra);
    case SpectrumFileProblem::kWavelengthNotANumber:
      return line + NotANumberMessage(text(ReaderText::kTheWavelength), error.text, language);
    case SpectrumFileProblem::kMissingEndFormat:
      return text(ReaderText::kMissingEndFormat);
    case SpectrumFileProblem::kMissingData:
      return text(ReaderText::kMissingData);
    case SpectrumFileProblem::kMissingEndData:
      return text(ReaderText::kMissingEndData);
    case SpectrumFileProblem::kSecondTable:
      return line + text(ReaderText::kSecondTable);
    // Here the expected number goes in first and the one found second, the reverse of kFieldCount
    // above. The order must fit the placeholders of each text; the same holds for
    // kFieldCountKeyword.
    case SpectrumFileProblem::kSetCount:
      return ReaderMessage(ReaderText::kSetCount, language,
                           {IntegerText(error.expectedFields), IntegerText(error.fieldCount)});
    case SpectrumFileProblem::kFieldCountKeyword:
      return ReaderMessage(ReaderText::kFieldCountKeyword, language,
                           {IntegerText(error.expectedFields), IntegerText(error.fieldCount)});
    case SpectrumFileProblem::kTableTooLarge:
      // The shift by 20 turns bytes into whole MiB, rounding down: 67108864 bytes would be shown
      // as 64.
      return line +
             ReaderMessage(ReaderText::kTableTooLarge, language,
                           {IntegerText(static_cast<std::int64_t>(kMaxSpectrumTableBytes >> 20))});
    case SpectrumFileProblem::kBadCountKeyword:
      // An empty value has nothing to quote, so it gets a text of its own that names just the
      // keyword.
      return line + (error.value.empty()
                         ? ReaderMessage(ReaderText::kCountKeywordEmpty, language, {error.text})
                         : ReaderMessage(ReaderText::kCountKeywordBad, language,
                                         {error.text, QuotedIn(error.value, language)}));
    case SpectrumFileProblem::kBadSpectralField:
      return ReaderMessage(ReaderText::kBadSpectralField, language,
                           {QuotedIn(error.text, language)});
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a new problem that has no text yet.
    case SpectrumFileProblem::kNone:
      break;
  }
  return {};
}

}  // namespace

std::string SpectrumFileErrorMessage(const SpectrumFileError& error, Language language) {
  std::string message = FileErrorMessageWithoutHint(error, language);
  // The hint on what a table looks like helps only when none was recognised; once one was found,
  // the message already speaks of a place or a property of it.
  if (!error.tableFound) {
    message += ' ';
    message += NoTableHint(ReaderTextOf(ReaderText::kWavelengthAndValues, language), language);
  }
  return message;
}

// For a column whose valid is false: its badLine, badField and badText give the place and the text
// that was no number.
std::string SpectrumBadValueMessage(const SpectrumColumn& spectrum, Language language) {
  return LinePlace(spectrum.badLine, language) +
         NotANumberMessage(
             ReaderMessage(ReaderText::kField, language, {IntegerText(spectrum.badField)}),
             spectrum.badText, language);
}

namespace {

// Rows are handed to the output in pieces of about this size, each of whole rows.
constexpr std::size_t kRowsPieceBytes = 64 * 1024;

}  // namespace

// The header without its line end, because the caller may still append the uncertainty columns.
// With ';' and a file column it starts "file;name;". The order must match the one in which
// RunSpectrumUnderHeader fills a row.
std::string SpectrumHeader(bool fileColumn, const CsvFormat& format) {
  const std::string separator(1, format.separator);
  return (fileColumn ? "file" + separator + "name" + separator : "name" + separator) +
         BatchHeader(format);
}

// The German reason for an error found at index. nm[index] is read for the wavelength errors and
// values[index] only for kValueNotFinite, so values may be null when only the wavelengths were
// checked. places may be null too.
std::string SpectrumErrorMessage(SpectrumError error, std::size_t index, const double* nm,
                                 const double* values, std::size_t count,
                                 const std::string* places) {
  // Errors of the spectrum as a whole need no valid index: one at or beyond count gives an empty
  // place instead of a read past the end.
  const std::string place = index < count ? PlaceOf(index, places) + ": " : std::string();
  switch (error) {
    case SpectrumError::kTooFewSamples:
      return IntegerText(static_cast<std::int64_t>(count)) +
             " Wellenlängen, mindestens 3 sind nötig.";
    case SpectrumError::kWavelengthNotFinite:
      return place + "Die Wellenlänge " + NumberText(nm[index]) + " ist keine endliche Zahl.";
    case SpectrumError::kWavelengthOutOfRange:
      return place + "Wellenlänge " + NumberText(nm[index]) + " nm außerhalb von 300 bis 1000 nm.";
    case SpectrumError::kDuplicateWavelength:
      return place + "Wellenlänge " + NumberText(nm[index]) + " nm doppelt.";
    case SpectrumError::kWavelengthsDecreasing:
      // The message shows the preceding wavelength as well, so this error must come with an index
      // of at least 1.
      return place + "Wellenlänge " + NumberText(nm[index]) + " nm nach " +
             NumberText(nm[index - 1]) + " nm; die Wellenlängen müssen aufsteigen.";
    case SpectrumError::kValueNotFinite:
      return place + "Der Wert " + NumberText(values[index]) + " ist keine endliche Zahl.";
    case SpectrumError::kNoLuminance:
      return "Lichtquelle ohne Leuchtdichte (Summe S·yq ≤ 0): keine Farbe bestimmbar.";
    case SpectrumError::kNone:
      break;
  }
  return {};
}

// Characterises one spectrum over wavelengths already checked into sampling. Whether it succeeds
// or not, message is replaced, so the caller can reuse the same string for spectrum after
// spectrum. On false it holds the reason; on true it holds the characterisation's message and then
// the notes.
bool CharacteriseSpectrum(const double* nm, const SpectrumSampling& sampling, const double* values,
                          const SpectrumOptions& options, const std::string* places,
                          SpectrumXyz& xyz, Characterisation& rec, std::string& message) {
  // Holds a reference made for this call alone; the pointer below may refer to it, so it has to
  // live until the values are characterised.
  ColourReference own;
  const ColourReference* reference = options.reference;
  if (reference == nullptr) {
    reference = &DefaultColourReference();
    // The default reference serves the two-degree observer with illuminant E; another choice of
    // either needs its own. Without options.reference it is made anew in each call, which is why a
    // run over many spectra sets it beforehand.
    if (options.observer != Observer::kTwoDegree || options.illuminant != Illuminant::kE) {
      // The illuminants' white points lie well inside either boundary: this cannot fail.
      if (MakeSpectrumColourReference(options, own) == WhitePointError::kNone) reference = &own;
    }
  }
  if (!CharacteriseSpectrumValues(sampling, values, options, *reference, xyz, rec)) {
    message = SpectrumErrorMessage(xyz.error, xyz.errorIndex, nm, values, sampling.count, places);
    return false;
  }
  message.assign(rec.message);
  AppendNotes(sampling, xyz, options.kind == SpectrumKind::kEmission, rec, message);
  return true;
}

namespace {

// The u of each component that names a column, from that column of the file (marked in
// uColumn); the German reason when a named column is missing or holds no number somewhere.
std::string TakeUColumns(const SpectrumTable& table, const SpectrumUncertaintyFile& file,
                         std::vector<SpectrumErrorComponent>& components,
                         std::vector<bool>& uColumn) {
  // Components and columnNames run in parallel: entry c of one belongs to entry c of the other. An
  // empty name means the component takes no column from the file and stays as it is.
  for (std::size_t c = 0; c < components.size(); ++c) {
    const std::string& name = file.columnNames[c];
    if (name.empty()) continue;
    // The number of columns stands for "not found", as no real index reaches it. The search runs
    // to the end, so of several columns with the same name the last is taken.
    std::size_t found = table.spectra.size();
    for (std::size_t k = 0; k < table.spectra.size(); ++k) {
      if (table.spectra[k].name == name) found = k;
    }
    if (found == table.spectra.size()) {
      return "Die Komponente „" + VisibleText(components[c].name) + "“ nennt die Spalte „" +
             VisibleText(name) + "“, die die Datei nicht hat.";
    }
    if (!table.spectra[found].valid) {
      return "Spalte „" + VisibleText(name) +
             "“ der Unsicherheiten: " + SpectrumBadValueMessage(table.spectra[found]);
    }
    components[c].column = table.spectra[found].values;
    // The mark makes the row loop pass over this column. uColumn must already have one entry per
    // column of the table.
    uColumn[found] = true;
  }
  return {};
}

// The row of a usable spectrum with the uncertainty its components give. False, with the
// reason in message and the uncertainty fields empty, when they give none.
bool AppendSpectrumUncertainty(const SpectrumTable& table, const SpectrumColumn& spectrum,
                               const SpectrumOptions& options,
                               const std::vector<SpectrumErrorComponent>& components,
                               std::uint64_t index, const SpectrumXyz& xyz,
                               const Characterisation& rec, std::string& message,
                               std::string& rows) {
  const CsvFormat& format = options.format;
  const SpectrumCovariance s =
      SpectrumTristimulusCovariance(table.wavelengths.data(), spectrum.values.data(),
                                    table.wavelengths.size(), options.kind, components);
  UncertaintyRequest request =
      UncertaintyRequestFor(UncertaintyInput::kTristimulus, s.xyz, s.total.c);
  request.method = options.uncertaintySettings.method;
  request.trials = options.uncertaintySettings.trials;
  // Seed and index together name the stream: spectra of one file ask for different streams, and a
  // repeated run with the same seed and file asks for the same ones again.
  request.stream = {options.uncertaintySettings.seed, index};
  ColourUncertainty result;
  // The propagation runs only when the covariance could be formed. The choice of message below
  // relies on this: result.refusal is read only if s.error is kNone.
  const bool ok =
      s.error == SpectrumCovarianceError::kNone && PropagateUncertainty(request, result);
  // X, Y, Z with the standard uncertainties and correlations the components give them.
  double inputs[kCorrelatedUncertaintyValues] = {s.xyz[0], s.xyz[1], s.xyz[2]};
  // The array holds the values in 0 to 2, their standard uncertainties in 3 to 5 and the
  // correlations XY, XZ, YZ in 6 to 8. A variance of 0.04 on the diagonal gives an uncertainty of
  // 0.2.
  for (int i = 0; i < 3; ++i) inputs[3 + i] = std::sqrt(s.total.c[i][i]);
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (int p = 0; p < 3; ++p) {
    const double product = inputs[3 + pairs[p][0]] * inputs[3 + pairs[p][1]];
    // Covariance over the product of the two uncertainties: 0.01 with 0.2 and 0.1 gives 0.5. A
    // component without uncertainty would divide by zero, so its correlations are set to 0.
    inputs[6 + p] = product > 0 ? s.total.c[pairs[p][0]][pairs[p][1]] / product : 0.0;
  }
  if (!ok) {
    // The reason replaces the characterisation's message and notes. It has to be set before the
    // row is appended, since the row carries it, and the caller repeats it on err.
    message = s.error != SpectrumCovarianceError::kNone
                  ? std::string(SpectrumCovarianceErrorText(s.error))
                  : std::string(UncertaintyRefusalText(result.refusal));
  }
  AppendResultRow(rows, xyz.X, xyz.Y, xyz.Z, rec, message, format);
  // The row comes with its line end. That is taken off so that the uncertainty fields join the
  // same row, and put back after them.
  rows.pop_back();
  if (ok) {
    AppendUncertaintyFields(rows, inputs, kCorrelatedUncertaintyValues, result, format);
  } else {
    // Empty fields keep the row as wide as the header, and the colour values before them remain.
    AppendEmptyUncertaintyFields(rows, nullptr, 0, format);
  }
  rows.push_back('\n');
  return ok;
}

}  // namespace

int RunSpectrum(std::istream& in, std::string_view source, const SpectrumOptions& options,
                std::ostream& out, std::ostream& err, bool header, std::string_view fileColumn) {
  // The flag lives for this call only. A caller that puts several inputs under one header uses
  // RunSpectrumUnderHeader and keeps the flag itself.
  bool headerDue = header;
  return RunSpectrumUnderHeader(in, source, options, out, err, headerDue, fileColumn);
}

int RunSpectrumUnderHeader(std::istream& in, std::string_view source, const SpectrumOptions& given,
                           std::ostream& out, std::ostream& err, bool& headerDue,
                           std::string_view fileColumn) {
  // The reference is made once for all spectra of the file.
  SpectrumOptions options = given;
  // Declared beside options because options.reference may point to it for the whole run. options
  // is a copy, so the caller's given never holds this pointer. If no reference can be made, the
  // pointer stays null and CharacteriseSpectrum chooses one per spectrum.
  ColourReference own;
  if (options.reference == nullptr &&
      MakeSpectrumColourReference(options, own) == WhitePointError::kNone) {
    options.reference = &own;
  }
  const std::string prefix = "xyzwsv-cli spectrum: " + VisibleText(source) + ": ";
  const CsvFormat& format = options.format;
  std::string rows;
  std::string fileField;
  // The file field and its separator are the same in each row, so they are built once. Without a
  // file name fileField stays empty and adds nothing, in step with the header, which tests the
  // same condition.
  if (!fileColumn.empty()) {
    AppendCsvField(fileField, VisibleText(fileColumn), format.separator);
    fileField.push_back(format.separator);
  }
  std::string errors;
  int status = 0;
  bool outputFailed = false;
  // Whole rows, once a piece is full; nothing more once the output has failed.
  auto writeRows = [&] {
    // The rows are cleared whether or not they were written, so no piece can go out twice.
    if (!outputFailed && !rows.empty()) outputFailed = !WriteRows(out, rows);
    rows.clear();
  };

  SpectrumTable table;
  SpectrumFileError fileError;
  SpectrumSampling sampling;
  if (!ReadSpectrumFile(in, table, fileError, options.separator)) {
    errors += prefix + SpectrumFileErrorMessage(fileError) + "\n";
    status = 1;
  } else if (!PrepareSpectrumSampling(table.wavelengths.data(), table.wavelengths.size(),
                                      sampling)) {
    // The wavelengths are shared: no spectrum of the file can be used.
    errors +=
        prefix +
        SpectrumErrorMessage(sampling.error, sampling.errorIndex, table.wavelengths.data(), nullptr,
                             table.wavelengths.size(), table.wavelengthPlaces.data()) +
        "\n";
    status = 1;
  } else {
    if (table.skippedLines > 0) {
      // Skipped lines are reported but leave status at 0, since the table itself was usable.
      errors +=
          prefix +
          SkippedLinesMessage(table.skippedLines, table.startsWithHeader, table.separatorName) +
          "\n";
    }
    // The columns the components take their u from are no spectra.
    std::vector<bool> uColumn(table.spectra.size(), false);
    std::vector<SpectrumErrorComponent> components;
    if (options.uncertainty != nullptr) {
      components = options.uncertainty->components;
      const std::string refusal = TakeUColumns(table, *options.uncertainty, components, uColumn);
      if (!refusal.empty()) {
        // This return comes before the header is made, so out receives nothing and headerDue is
        // unchanged for the caller's next input.
        err << prefix << refusal << "\n";
        return 1;
      }
    }
    // The header waits for a table with at least one column. An input that fails before this point
    // leaves it due, and the next usable one under the same flag writes it.
    if (headerDue && !table.spectra.empty()) {
      rows.append(SpectrumHeader(!fileColumn.empty(), format));
      if (options.uncertainty != nullptr) AppendUncertaintyHeader(rows, format);
      rows.push_back('\n');
      headerDue = false;
    }
    // Counts the spectra, not the columns: with A, uA and B, where uA holds uncertainties, A has
    // index 0 and B has 1. It selects the random stream in AppendSpectrumUncertainty.
    std::uint64_t spectrumIndex = 0;
    SpectrumXyz xyz;
    Characterisation rec;
    std::string message;
    for (std::size_t column = 0; column < table.spectra.size(); ++column) {
      const SpectrumColumn& spectrum = table.spectra[column];
      if (outputFailed) break;
      if (uColumn[column]) continue;
      // Names come from the file: shown with their control characters escaped, as in every
      // message.
      const std::string name = VisibleText(spectrum.name);
      rows.append(fileField);
      AppendCsvField(rows, name, format.separator);
      rows.push_back(format.separator);
      // A column with a field that is no number is not characterised; its message names that field
      // instead.
      bool usable = spectrum.valid;
      if (usable) {
        usable = CharacteriseSpectrum(table.wavelengths.data(), sampling, spectrum.values.data(),
                                      options, table.wavelengthPlaces.data(), xyz, rec, message);
      } else {
        message = SpectrumBadValueMessage(spectrum);
      }
      if (usable && options.uncertainty != nullptr) {
        if (!AppendSpectrumUncertainty(table, spectrum, options, components, spectrumIndex, xyz,
                                       rec, message, rows)) {
          errors += prefix + name + ": " + message + "\n";
          status = 1;
        }
      } else if (usable) {
        AppendResultRow(rows, xyz.X, xyz.Y, xyz.Z, rec, message, format);
      } else {
        AppendMalformedRow(rows, message, format);
        if (options.uncertainty != nullptr) {
          // The same exchange of the line end as in AppendSpectrumUncertainty, so that a malformed
          // row also has all the columns of the header.
          rows.pop_back();
          AppendEmptyUncertaintyFields(rows, nullptr, 0, format);
          rows.push_back('\n');
        }
        errors += prefix + name + ": " + message + "\n";
        status = 1;
      }
      ++spectrumIndex;
      // Tested only after a complete row, so a piece always ends at a row's end and may exceed the
      // limit by up to one row.
      if (rows.size() >= kRowsPieceBytes) writeRows();
    }
  }
  writeRows();
  if (!outputFailed) {
    // This also runs when there were no rows to write, so a stream that had already failed is
    // noticed and turns the status to 1.
    out.flush();
    outputFailed = !out;
  }
  if (outputFailed) {
    errors.append("xyzwsv-cli spectrum: ").append(kOutputFailedMessage).push_back('\n');
    status = 1;
  }
  // Written after the last rows, so the error lines do not mix with them when both streams go to
  // the same terminal.
  err << errors;
  err.flush();
  return status;
}

}  // namespace xyzwsv
