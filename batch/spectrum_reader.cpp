#include "batch/spectrum_reader.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "batch/batch_reader.h"
#include "batch/csv_line.h"
#include "batch/line_reader.h"
#include "colorimetry/spectrum_sampling.h"
#include "text/ascii_text.h"
#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/visible_text.h"

namespace xyzwsv {
namespace {

// After a start that is no CSV, how far the reading looks for BEGIN_DATA_FORMAT: in bytes of
// the input and of the lines kept for a CGATS reading.
constexpr std::size_t kMaxPreambleBytes = kMaxLineBytes;

struct Line {
  std::int64_t number = 0;
  std::string text;
};

bool Fail(SpectrumFileError& error, SpectrumFileProblem problem, std::int64_t line = 0) {
  error.problem = problem;
  error.line = line;
  return false;
}

// What a spectrum costs besides its name and values: the record and the first block of its
// values.
constexpr std::size_t kColumnBytes = sizeof(SpectrumColumn) + 32;

// What the table holds, in bytes, against kMaxSpectrumTableBytes.
struct TableBudget {
  std::size_t bytes = 0;
  bool Take(std::size_t more) {
    bytes += more;
    return bytes <= kMaxSpectrumTableBytes;
  }
};

// How a step of a table's reading ended.
enum class Step { kGoOn, kEnd, kFail };

// ---- CSV -----------------------------------------------------------------------------------

std::vector<std::string> SplitLine(std::string_view line,
                                   SeparatorChoice separator = SeparatorChoice::kRecognised) {
  return SplitFields(line, LineSeparator(line, separator));
}

// A CSV table, one line at a time: a header naming the spectra, then a row per wavelength.
class CsvReader {
 public:
  explicit CsvReader(SeparatorChoice separator) : separator_(separator) {}
  bool HasRows(const SpectrumTable& table) const { return !table.wavelengths.empty(); }

  Step Add(const Line& line, SpectrumTable& table, SpectrumFileError& error) {
    const bool first = first_;
    first_ = false;
    // The table's first line decides its separator (a tab there: every line at tabs).
    if (first) separator_ = TableSeparator(line.text, separator_);
    // The first line names the spectra when its first field is no wavelength: "nm,Probe A",
    // "Wellenlänge;1;2" (sample numbers as names) or ",A,B" (the empty corner cell).
    if (first && !TrimBlanks(line.text).empty()) {
      const std::vector<std::string> header = SplitLine(line.text, separator_);
      if (!BatchFieldNumber(header[0], DecimalCommaWith(LineSeparator(line.text, separator_)))) {
        columns_ = static_cast<std::int64_t>(header.size());
        for (std::size_t k = 1; k < header.size(); ++k) {
          const std::string_view name = TrimBlanks(header[k]);
          SpectrumColumn& spectrum = table.spectra.emplace_back();
          spectrum.name = name.empty() ? "Spalte " + IntegerText(static_cast<std::int64_t>(k + 1))
                                       : std::string(name);
          if (!budget_.Take(kColumnBytes + spectrum.name.size())) {
            return Stop(error, SpectrumFileProblem::kTableTooLarge, line.number);
          }
        }
        return Step::kGoOn;
      }
    }
    if (TrimBlanks(line.text).empty())
      return Stop(error, SpectrumFileProblem::kBlankLine, line.number);
    const std::vector<std::string> fields = SplitLine(line.text, separator_);
    const auto count = static_cast<std::int64_t>(fields.size());
    if (columns_ == 0) {
      columns_ = count;
      for (std::int64_t k = 1; k < count; ++k) {
        SpectrumColumn& spectrum = table.spectra.emplace_back();
        spectrum.name = "Spalte " + IntegerText(k + 1);
        if (!budget_.Take(kColumnBytes + spectrum.name.size())) {
          return Stop(error, SpectrumFileProblem::kTableTooLarge, line.number);
        }
      }
    }
    if (columns_ < 2) return Stop(error, SpectrumFileProblem::kNoSpectra, line.number);
    if (count != columns_) {
      error.fieldCount = count;
      error.expectedFields = columns_;
      return Stop(error, SpectrumFileProblem::kFieldCount, line.number);
    }
    const bool decimalComma = DecimalCommaWith(LineSeparator(line.text, separator_));
    const std::optional<double> nm = BatchFieldNumber(fields[0], decimalComma);
    if (!nm) {
      error.text = TrimBlanks(fields[0]);
      return Stop(error, SpectrumFileProblem::kWavelengthNotANumber, line.number);
    }
    std::string place = "Zeile " + IntegerText(line.number);
    if (!budget_.Take(sizeof(double) * static_cast<std::size_t>(count) + sizeof(std::string))) {
      return Stop(error, SpectrumFileProblem::kTableTooLarge, line.number);
    }
    table.wavelengths.push_back(*nm);
    table.wavelengthPlaces.push_back(std::move(place));
    for (std::int64_t k = 1; k < count; ++k) {
      SpectrumColumn& spectrum = table.spectra[static_cast<std::size_t>(k - 1)];
      const std::optional<double> value = BatchFieldNumber(fields[k], decimalComma);
      spectrum.values.push_back(value ? *value : 0);
      if (!value && spectrum.valid) {
        spectrum.valid = false;
        spectrum.badLine = line.number;
        spectrum.badField = k + 1;
        spectrum.badText = TrimBlanks(fields[k]);
      }
    }
    // The first unusable wavelength ends the table: the sampling names it.
    const bool fault = WavelengthFault(table.wavelengths.data(), table.wavelengths.size() - 1) !=
                       SpectrumError::kNone;
    return fault ? Step::kEnd : Step::kGoOn;
  }

  bool Finish(SpectrumTable& table, SpectrumFileError& error) const {
    if (columns_ != 0 && columns_ < 2) return Fail(error, SpectrumFileProblem::kNoSpectra, 1);
    if (table.wavelengths.empty()) return Fail(error, SpectrumFileProblem::kNoData);
    return true;
  }

 private:
  static Step Stop(SpectrumFileError& error, SpectrumFileProblem problem, std::int64_t line) {
    Fail(error, problem, line);
    return Step::kFail;
  }

  SeparatorChoice separator_;
  bool first_ = true;
  std::int64_t columns_ = 0;
  TableBudget budget_;
};

// ---- CGATS ---------------------------------------------------------------------------------

// The words of a CGATS line: separated by blanks and tabs, "quoted text" as one word (quotes
// removed), everything from a '#' outside quotes a comment.
std::vector<std::string> CgatsWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const std::size_t close = line.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      words.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

bool IsBeginDataFormat(std::string_view line) {
  const std::vector<std::string> words = CgatsWords(line);
  return words.size() == 1 && words[0] == "BEGIN_DATA_FORMAT";
}

// What a field name says of a spectral field.
enum class SpectralName { kOther, kWavelength, kBadWavelength };

// The wavelength a spectral field name stands for ("SPEC_380" -> 380). A name with a spectral
// prefix followed by what starts like a number or a non-number word ("SPEC_-5", "SPEC_1e400",
// "SPEC_nan", "nm_.5") is meant as one but names no wavelength: kBadWavelength.
SpectralName SpectralFieldWavelength(std::string_view name, double& nm) {
  static constexpr std::string_view kPrefixes[] = {"SPECTRAL_NM_", "SPECTRAL_NM", "SPECTRAL_",
                                                   "SPEC_",        "NM_",         "NM"};
  for (const std::string_view prefix : kPrefixes) {
    if (!StartsWithIgnoringAsciiCase(name, prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const bool meant =
        !rest.empty() &&
        (rest[0] == '+' || rest[0] == '-' || rest[0] == '.' || (rest[0] >= '0' && rest[0] <= '9') ||
         EqualsIgnoringAsciiCase(rest, "nan") || StartsWithIgnoringAsciiCase(rest, "inf"));
    // Digits with at most one point between digits: no sign, no exponent, no blanks.
    bool digit = false;
    bool point = false;
    bool plain = true;
    for (std::size_t i = 0; i < rest.size() && plain; ++i) {
      const char c = rest[i];
      if (c >= '0' && c <= '9') {
        digit = true;
      } else if (c == '.' && !point && digit && i + 1 < rest.size()) {
        point = true;
      } else {
        plain = false;
      }
    }
    const std::optional<double> value = plain && digit ? ParseWholeReal(rest) : std::nullopt;
    if (value && std::isfinite(*value)) {
      nm = *value;
      return SpectralName::kWavelength;
    }
    return meant ? SpectralName::kBadWavelength : SpectralName::kOther;
  }
  return SpectralName::kOther;
}

// A keyword's count (NUMBER_OF_SETS 15): one word of digits, at most 15 of them.
std::optional<std::int64_t> KeywordCount(const std::vector<std::string>& words) {
  if (words.size() != 2 || words[1].empty() || words[1].size() > 15) return std::nullopt;
  std::int64_t count = 0;
  for (const char c : words[1]) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
  }
  return count;
}

// A CGATS table, one line at a time.
class CgatsReader {
 public:
  Step Add(const Line& line, SpectrumTable& table, SpectrumFileError& error) {
    const std::vector<std::string> words = CgatsWords(line.text);
    if (words.empty()) return Step::kGoOn;
    const std::string& keyword = words[0];
    switch (section_) {
      case Section::kKeywords:
      case Section::kDone:
        if (keyword == "BEGIN_DATA_FORMAT") {
          if (formatDone_) return Stop(error, SpectrumFileProblem::kSecondTable, line.number);
          section_ = Section::kFormat;
        } else if (keyword == "BEGIN_DATA") {
          if (!formatDone_ || section_ == Section::kDone) {
            return Stop(error,
                        formatDone_ ? SpectrumFileProblem::kSecondTable
                                    : SpectrumFileProblem::kMissingEndFormat,
                        line.number);
          }
          section_ = Section::kData;
        } else if (keyword == "NUMBER_OF_SETS" || keyword == "NUMBER_OF_FIELDS") {
          const std::optional<std::int64_t> count = KeywordCount(words);
          if (!count) {
            error.text = keyword;
            error.value = ValueText(line.text, keyword);
            return Stop(error, SpectrumFileProblem::kBadCountKeyword, line.number);
          }
          (keyword == "NUMBER_OF_SETS" ? setsKeyword_ : fieldsKeyword_) = *count;
        }
        return Step::kGoOn;
      case Section::kFormat:
        if (keyword != "END_DATA_FORMAT") {
          fields_.insert(fields_.end(), words.begin(), words.end());
          return Step::kGoOn;
        }
        formatDone_ = true;
        section_ = Section::kKeywords;
        return EndFormat(table, error);
      case Section::kData:
        if (keyword == "END_DATA") {
          section_ = Section::kDone;
          return Step::kGoOn;
        }
        return AddRow(line, words, table, error);
    }
    return Step::kGoOn;
  }

  bool Finish(SpectrumFileError& error) const {
    if (section_ == Section::kFormat) return Fail(error, SpectrumFileProblem::kMissingEndFormat);
    if (section_ == Section::kData) return Fail(error, SpectrumFileProblem::kMissingEndData);
    if (section_ != Section::kDone) return Fail(error, SpectrumFileProblem::kMissingData);
    if (rows_ == 0) return Fail(error, SpectrumFileProblem::kNoData);
    if (fieldsKeyword_ >= 0 && fieldsKeyword_ != static_cast<std::int64_t>(fields_.size())) {
      error.expectedFields = fieldsKeyword_;
      error.fieldCount = static_cast<std::int64_t>(fields_.size());
      return Fail(error, SpectrumFileProblem::kFieldCountKeyword);
    }
    if (setsKeyword_ >= 0 && setsKeyword_ != rows_) {
      error.expectedFields = setsKeyword_;
      error.fieldCount = rows_;
      return Fail(error, SpectrumFileProblem::kSetCount);
    }
    return true;
  }

 private:
  enum class Section { kKeywords, kFormat, kData, kDone };

  static Step Stop(SpectrumFileError& error, SpectrumFileProblem problem, std::int64_t line = 0) {
    Fail(error, problem, line);
    return Step::kFail;
  }

  // What follows the keyword on its line, blanks around it and a comment left out.
  static std::string ValueText(std::string_view line, std::string_view keyword) {
    std::string_view rest = line.substr(line.find(keyword) + keyword.size());
    rest = rest.substr(0, rest.find('#'));
    return std::string(TrimBlanks(rest));
  }

  // The spectral fields, the name field and the wavelengths, once.
  Step EndFormat(SpectrumTable& table, SpectrumFileError& error) {
    for (std::size_t k = 0; k < fields_.size(); ++k) {
      double nm = 0;
      switch (SpectralFieldWavelength(fields_[k], nm)) {
        case SpectralName::kWavelength:
          spectralFields_.push_back(k);
          table.wavelengths.push_back(nm);
          table.wavelengthPlaces.push_back("Feld " + VisibleText(fields_[k]));
          break;
        case SpectralName::kBadWavelength:
          error.text = fields_[k];
          return Stop(error, SpectrumFileProblem::kBadSpectralField);
        case SpectralName::kOther:
          break;
      }
    }
    for (const std::string_view wanted : {"SAMPLE_NAME", "SAMPLE_ID"}) {
      for (std::size_t k = 0; k < fields_.size() && nameField_ < 0; ++k) {
        if (EqualsIgnoringAsciiCase(fields_[k], wanted)) nameField_ = static_cast<int>(k);
      }
    }
    if (spectralFields_.empty()) return Stop(error, SpectrumFileProblem::kNoSpectra);
    return Step::kGoOn;
  }

  Step AddRow(const Line& line, const std::vector<std::string>& words, SpectrumTable& table,
              SpectrumFileError& error) {
    if (words.size() != fields_.size()) {
      error.fieldCount = static_cast<std::int64_t>(words.size());
      error.expectedFields = static_cast<std::int64_t>(fields_.size());
      return Stop(error, SpectrumFileProblem::kFieldCount, line.number);
    }
    ++rows_;
    SpectrumColumn spectrum;
    spectrum.name = nameField_ >= 0 ? words[static_cast<std::size_t>(nameField_)]
                                    : "Probe " + IntegerText(rows_);
    if (!budget_.Take(kColumnBytes + spectrum.name.size() +
                      sizeof(double) * spectralFields_.size())) {
      return Stop(error, SpectrumFileProblem::kTableTooLarge, line.number);
    }
    spectrum.values.reserve(spectralFields_.size());
    for (const std::size_t k : spectralFields_) {
      const std::optional<double> value = BatchFieldNumber(words[k], false);
      spectrum.values.push_back(value ? *value : 0);
      if (!value && spectrum.valid) {
        spectrum.valid = false;
        spectrum.badLine = line.number;
        spectrum.badField = static_cast<std::int64_t>(k + 1);
        spectrum.badText = words[k];
      }
    }
    table.spectra.push_back(std::move(spectrum));
    return Step::kGoOn;
  }

  Section section_ = Section::kKeywords;
  std::vector<std::string> fields_;
  bool formatDone_ = false;
  std::int64_t setsKeyword_ = -1;
  std::int64_t fieldsKeyword_ = -1;
  std::vector<std::size_t> spectralFields_;
  std::ptrdiff_t nameField_ = -1;
  std::int64_t rows_ = 0;
  TableBudget budget_;
};

/*
 * The lines of the input, one at a time, the byte order mark removed, to whichever reader the
 * file turns out to need. CSV and CGATS are told apart as the lines come: a CSV shows itself
 * by its first row of values (line 2 at the latest), a CGATS file by BEGIN_DATA_FORMAT after
 * a few keyword lines, which a CSV reading refuses. So the lines go to the CSV reader until it
 * has a row (then the file is CSV) or refuses one; the lines with words are kept meanwhile,
 * for a CGATS reading from the start, but only up to kMaxPreambleBytes of input after the
 * refusal: a file without BEGIN_DATA_FORMAT by then is a CSV with that fault.
 */
bool ReadTable(std::istream& in, SpectrumTable& table, SpectrumFileError& error,
               SeparatorChoice separator) {
  enum class Kind { kUndecided, kCsv, kCgats } kind = Kind::kUndecided;
  LineReader reader;
  reader.stopWhenTooLong = true;
  CsvReader csv(separator);
  // Before the CSV reading: the search for the table's start past an instrument's settings.
  TableStartSearch search(separator, [](const std::vector<std::string>& fields, char) {
    return fields.size() >= 2 && NamesWavelengthColumn(fields);
  });
  bool tableFound = true;
  CgatsReader cgats;
  SpectrumFileError csvError;
  bool csvRefused = false;
  std::vector<Line> preamble;
  std::size_t scannedAfterRefusal = 0;
  Line line;
  while (ReadLine(in, reader)) {
    ++line.number;
    if (reader.tooLong) return Fail(error, SpectrumFileProblem::kTooLong, line.number);
    std::string_view text = reader.line;
    if (line.number == 1) {
      const ByteOrderMark mark = ByteOrderMarkOf(text);
      if (mark == ByteOrderMark::kUtf16) return Fail(error, SpectrumFileProblem::kUtf16);
      text = WithoutUtf8ByteOrderMark(text);
      if (mark == ByteOrderMark::kUtf8 && text.empty() && !reader.ended) break;  // only the mark
    }
    line.text.assign(text);
    Step step = Step::kGoOn;
    if (kind == Kind::kCgats) {
      step = cgats.Add(line, table, error);
    } else if (kind == Kind::kCsv) {
      step = csv.Add(line, table, error);
    } else if (IsBeginDataFormat(line.text)) {
      kind = Kind::kCgats;
      table = SpectrumTable{};
      error = SpectrumFileError{};
      for (const Line& kept : preamble) {
        if ((step = cgats.Add(kept, table, error)) != Step::kGoOn) break;
      }
      preamble = {};
      if (step == Step::kGoOn) step = cgats.Add(line, table, error);
    } else {
      // The lines the CSV reading gets: none while the table's start is searched, then those
      // from its start (or, when none was found, from the first line). A line is handed on as
      // it is, without a copy: a file of a million blank lines costs no million allocations.
      const auto toCsv = [&](const Line& next) {
        if (csvRefused || step != Step::kGoOn) return;
        step = csv.Add(next, table, csvError);
        csvRefused = step == Step::kFail;
        if (csv.HasRows(table)) {
          kind = Kind::kCsv;
          preamble = {};
          error = csvError;
        } else {
          step = Step::kGoOn;
        }
      };
      if (search.state() == TableStartSearch::State::kSearching) {
        search.Add(line.number, line.text, false, reader.ended);
        if (search.state() != TableStartSearch::State::kSearching) {
          tableFound = search.state() == TableStartSearch::State::kFound;
          table.skippedLines = search.skippedLines();
          table.startsWithHeader = search.startsWithHeader();
          if (!search.held().empty()) {
            const std::string& first = search.held().front().text;
            table.separatorName = SeparatorName(TableSeparator(first, separator), first);
          }
          for (const TableStartSearch::Held& held : search.held()) {
            toCsv(Line{held.number, held.text});
          }
        }
      } else {
        toCsv(line);
      }
      const bool kept = kind == Kind::kUndecided && !CgatsWords(line.text).empty();
      if (kept) preamble.push_back(line);
      if (csvRefused) {
        // What the lines cost, kept or not: a file of short lines ends as soon as one of long.
        scannedAfterRefusal += line.text.size() + 1 + (kept ? sizeof(Line) : 0);
        if (scannedAfterRefusal > kMaxPreambleBytes) break;
      }
    }
    if (step == Step::kFail) return false;
    if (step == Step::kEnd) return true;
  }
  if (in.bad()) return Fail(error, SpectrumFileProblem::kReadError, line.number);
  if (kind == Kind::kUndecided && search.state() == TableStartSearch::State::kSearching) {
    // The input ended during the search: no table; read from the first line, as before.
    search.End();
    tableFound = false;
    for (const TableStartSearch::Held& held : search.held()) {
      if (csvRefused) break;
      const Step step = csv.Add(Line{held.number, held.text}, table, csvError);
      csvRefused = step == Step::kFail;
      if (csv.HasRows(table)) kind = Kind::kCsv;
      if (step == Step::kFail && kind == Kind::kCsv) {
        error = csvError;
        error.tableFound = false;
        return false;
      }
      if (step == Step::kEnd) return true;
    }
    if (kind == Kind::kCsv) error = csvError;
  }
  switch (kind) {
    case Kind::kCgats:
      return cgats.Finish(error);
    case Kind::kCsv:
      return csv.Finish(table, error);
    case Kind::kUndecided:
      break;
  }
  if (csvRefused) {
    error = csvError;
    error.tableFound = tableFound;
    return false;
  }
  const bool finished = csv.Finish(table, error);
  error.tableFound = tableFound;
  return finished;
}

}  // namespace

bool ReadSpectrumFile(std::istream& in, SpectrumTable& table, SpectrumFileError& error,
                      SeparatorChoice separator) {
  table = SpectrumTable{};
  error = SpectrumFileError{};
  const bool read = ReadTable(in, table, error, separator);
  if (!read) table = SpectrumTable{};
  return read;
}

bool ReadSpectrumText(std::string_view text, SpectrumTable& table, SpectrumFileError& error,
                      SeparatorChoice separator) {
  std::istringstream in{std::string(text)};
  return ReadSpectrumFile(in, table, error, separator);
}

bool NamesWavelengthColumn(const std::vector<std::string>& fields) {
  if (fields.empty()) return false;
  const std::string_view first = TrimBlanks(fields[0]);
  if (EqualsIgnoringAsciiCase(first, "wl")) return true;
  for (std::string_view prefix : {"wavelength", "wellenl", "lambda", "nm", "\xCE\xBB"}) {
    if (StartsWithIgnoringAsciiCase(first, prefix)) return true;
  }
  return false;
}

bool LooksLikeSpectrumFile(std::string_view start) {
  // A cut through the last line of `start` leaves a line that is only partly there; the
  // lines before it are whole.
  std::istringstream in{std::string(start)};
  LineReader reader;
  std::vector<std::string> lines;
  while (ReadLine(in, reader)) {
    if (reader.tooLong) return false;
    std::string_view text = reader.line;
    if (lines.empty()) {
      if (ByteOrderMarkOf(text) == ByteOrderMark::kUtf16) return false;
      text = WithoutUtf8ByteOrderMark(text);
      if (text.empty() && !reader.ended) break;
    }
    if (IsBeginDataFormat(text)) return true;
    lines.emplace_back(text);
  }
  if (lines.empty()) return false;
  // The table's first line, past an instrument's leading lines (the first line when none is
  // found).
  TableStartSearch search(SeparatorChoice::kRecognised,
                          [](const std::vector<std::string>& fields, char) {
                            return fields.size() >= 2 && NamesWavelengthColumn(fields);
                          });
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (search.Add(static_cast<std::int64_t>(i + 1), lines[i], false, true) !=
        TableStartSearch::State::kSearching) {
      break;
    }
  }
  const std::string& tableLine =
      search.state() == TableStartSearch::State::kFound ? search.held().front().text : lines[0];
  const SeparatorChoice separator = TableSeparator(tableLine, SeparatorChoice::kRecognised);
  const std::vector<std::string> fields = SplitLine(tableLine, separator);
  const std::string_view first = TrimBlanks(fields[0]);
  const std::optional<double> nm =
      BatchFieldNumber(first, DecimalCommaWith(LineSeparator(tableLine, separator)));
  if (nm) return fields.size() != 3 && *nm >= 300 && *nm <= 1000;
  return NamesWavelengthColumn(fields);
}

}  // namespace xyzwsv
