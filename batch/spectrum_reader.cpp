#include "batch/spectrum_reader.h"

#include <optional>
#include <sstream>

#include "batch/batch_reader.h"
#include "batch/line_reader.h"
#include "text/ascii_text.h"
#include "text/integer_text.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

struct Line {
  std::int64_t number = 0;
  std::string text;
};

bool Fail(SpectrumFileError& error, SpectrumFileProblem problem, std::int64_t line = 0) {
  error.problem = problem;
  error.line = line;
  return false;
}

// Every line of the input, the byte order mark removed; false for UTF-16, an unreadable
// stream or a line over 1 MiB.
bool ReadAllLines(std::istream& in, std::vector<Line>& lines, SpectrumFileError& error) {
  LineReader reader;
  std::int64_t number = 0;
  while (ReadLine(in, reader)) {
    ++number;
    if (reader.tooLong) return Fail(error, SpectrumFileProblem::kTooLong, number);
    std::string_view text = reader.line;
    if (number == 1) {
      if (HasUtf16ByteOrderMark(text)) return Fail(error, SpectrumFileProblem::kUtf16);
      if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
        if (text.empty() && !reader.ended) break;  // nothing but the mark: an empty file
      }
    }
    lines.push_back({number, std::string(text)});
  }
  if (in.bad()) return Fail(error, SpectrumFileProblem::kReadError, number);
  return true;
}

// ---- CSV -----------------------------------------------------------------------------------

std::vector<std::string> SplitLine(std::string_view line) {
  const std::int64_t count = SplitBatchFields(line, nullptr, 0);
  std::vector<std::string> fields(static_cast<std::size_t>(count));
  SplitBatchFields(line, fields.data(), count);
  return fields;
}

bool ReadCsv(const std::vector<Line>& lines, SpectrumTable& table, SpectrumFileError& error) {
  std::size_t first = 0;
  std::int64_t columns = 0;
  // The first line names the spectra when its first field is no wavelength: "nm,Probe A",
  // "Wellenlänge;1;2" (sample numbers as names) or ",A,B" (the empty corner cell).
  const std::vector<std::string> header = lines.empty() || TrimBlanks(lines[0].text).empty()
                                              ? std::vector<std::string>{}
                                              : SplitLine(lines[0].text);
  if (!header.empty() && !BatchFieldNumber(header[0], BatchSeparatorOf(lines[0].text) == ';')) {
    columns = static_cast<std::int64_t>(header.size());
    for (std::size_t k = 1; k < header.size(); ++k) {
      const std::string_view name = TrimBlanks(header[k]);
      SpectrumColumn& spectrum = table.spectra.emplace_back();
      spectrum.name = name.empty() ? "Spalte " + IntegerText(static_cast<std::int64_t>(k + 1))
                                   : std::string(name);
    }
    first = 1;
  }
  for (std::size_t i = first; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (TrimBlanks(line.text).empty()) {
      return Fail(error, SpectrumFileProblem::kBlankLine, line.number);
    }
    const std::vector<std::string> fields = SplitLine(line.text);
    const auto count = static_cast<std::int64_t>(fields.size());
    if (columns == 0) {
      columns = count;
      for (std::int64_t k = 1; k < count; ++k) {
        table.spectra.emplace_back().name = "Spalte " + IntegerText(k + 1);
      }
    }
    if (columns < 2) return Fail(error, SpectrumFileProblem::kNoSpectra, line.number);
    if (count != columns) {
      error.fieldCount = count;
      error.expectedFields = columns;
      return Fail(error, SpectrumFileProblem::kFieldCount, line.number);
    }
    const bool decimalComma = BatchSeparatorOf(line.text) == ';';
    const std::optional<double> nm = BatchFieldNumber(fields[0], decimalComma);
    if (!nm) {
      error.text = TrimBlanks(fields[0]);
      return Fail(error, SpectrumFileProblem::kWavelengthNotANumber, line.number);
    }
    table.wavelengths.push_back(*nm);
    table.wavelengthPlaces.push_back("Zeile " + IntegerText(line.number));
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
  }
  if (columns != 0 && columns < 2) return Fail(error, SpectrumFileProblem::kNoSpectra, 1);
  if (table.wavelengths.empty()) return Fail(error, SpectrumFileProblem::kNoData);
  return true;
}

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

// The wavelength a spectral field name stands for ("SPEC_380" -> 380), or nothing.
std::optional<double> SpectralFieldWavelength(std::string_view name) {
  static constexpr std::string_view kPrefixes[] = {"SPECTRAL_NM_", "SPECTRAL_NM", "SPECTRAL_",
                                                   "SPEC_",        "NM_",         "NM"};
  for (const std::string_view prefix : kPrefixes) {
    if (!StartsWithIgnoringAsciiCase(name, prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    // Digits with at most one point between digits: no sign, no exponent, no blanks.
    bool digit = false;
    bool point = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const char c = rest[i];
      if (c >= '0' && c <= '9') {
        digit = true;
      } else if (c == '.' && !point && digit && i + 1 < rest.size()) {
        point = true;
      } else {
        return std::nullopt;
      }
    }
    if (!digit) return std::nullopt;
    return ParseWholeReal(rest);
  }
  return std::nullopt;
}

// A keyword's whole-number value (NUMBER_OF_SETS 15), or -1.
std::int64_t KeywordCount(const std::vector<std::string>& words) {
  if (words.size() < 2) return -1;
  const std::optional<double> value = ParseWholeReal(words[1]);
  return value && *value >= 0 && *value < 1e15 ? static_cast<std::int64_t>(*value) : -1;
}

bool ReadCgats(const std::vector<Line>& lines, SpectrumTable& table, SpectrumFileError& error) {
  table.cgats = true;
  enum class Section { kKeywords, kFormat, kData, kDone } section = Section::kKeywords;
  std::vector<std::string> fields;
  bool formatDone = false;
  std::int64_t setsKeyword = -1;
  std::int64_t fieldsKeyword = -1;
  std::vector<std::size_t> spectralFields;
  std::ptrdiff_t nameField = -1;
  std::int64_t rows = 0;

  for (const Line& line : lines) {
    const std::vector<std::string> words = CgatsWords(line.text);
    if (words.empty()) continue;
    const std::string& keyword = words[0];
    switch (section) {
      case Section::kKeywords:
      case Section::kDone:
        if (keyword == "BEGIN_DATA_FORMAT") {
          if (formatDone) return Fail(error, SpectrumFileProblem::kSecondTable, line.number);
          section = Section::kFormat;
        } else if (keyword == "BEGIN_DATA") {
          if (!formatDone || section == Section::kDone) {
            return Fail(error,
                        formatDone ? SpectrumFileProblem::kSecondTable
                                   : SpectrumFileProblem::kMissingEndFormat,
                        line.number);
          }
          section = Section::kData;
        } else if (keyword == "NUMBER_OF_SETS") {
          setsKeyword = KeywordCount(words);
        } else if (keyword == "NUMBER_OF_FIELDS") {
          fieldsKeyword = KeywordCount(words);
        }
        break;
      case Section::kFormat:
        if (keyword == "END_DATA_FORMAT") {
          formatDone = true;
          section = Section::kKeywords;
          // The spectral fields, the name field and the wavelengths, once.
          for (std::size_t k = 0; k < fields.size(); ++k) {
            if (const std::optional<double> nm = SpectralFieldWavelength(fields[k])) {
              spectralFields.push_back(k);
              table.wavelengths.push_back(*nm);
              table.wavelengthPlaces.push_back("Feld " + fields[k]);
            }
          }
          for (const std::string_view wanted : {"SAMPLE_NAME", "SAMPLE_ID"}) {
            for (std::size_t k = 0; k < fields.size() && nameField < 0; ++k) {
              if (EqualsIgnoringAsciiCase(fields[k], wanted)) nameField = static_cast<int>(k);
            }
          }
          if (spectralFields.empty()) return Fail(error, SpectrumFileProblem::kNoSpectra);
        } else {
          fields.insert(fields.end(), words.begin(), words.end());
        }
        break;
      case Section::kData: {
        if (keyword == "END_DATA") {
          section = Section::kDone;
          break;
        }
        if (words.size() != fields.size()) {
          error.fieldCount = static_cast<std::int64_t>(words.size());
          error.expectedFields = static_cast<std::int64_t>(fields.size());
          return Fail(error, SpectrumFileProblem::kFieldCount, line.number);
        }
        ++rows;
        SpectrumColumn spectrum;
        spectrum.name = nameField >= 0 ? words[static_cast<std::size_t>(nameField)]
                                       : "Probe " + IntegerText(rows);
        for (const std::size_t k : spectralFields) {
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
        break;
      }
    }
  }
  if (section == Section::kFormat) return Fail(error, SpectrumFileProblem::kMissingEndFormat);
  if (section == Section::kData) return Fail(error, SpectrumFileProblem::kMissingEndData);
  if (section != Section::kDone) return Fail(error, SpectrumFileProblem::kMissingData);
  if (rows == 0) return Fail(error, SpectrumFileProblem::kNoData);
  if (fieldsKeyword >= 0 && fieldsKeyword != static_cast<std::int64_t>(fields.size())) {
    error.expectedFields = fieldsKeyword;
    error.fieldCount = static_cast<std::int64_t>(fields.size());
    return Fail(error, SpectrumFileProblem::kFieldCountKeyword);
  }
  if (setsKeyword >= 0 && setsKeyword != rows) {
    error.expectedFields = setsKeyword;
    error.fieldCount = rows;
    return Fail(error, SpectrumFileProblem::kSetCount);
  }
  return true;
}

bool IsCgats(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    const std::vector<std::string> words = CgatsWords(line.text);
    if (words.size() == 1 && words[0] == "BEGIN_DATA_FORMAT") return true;
  }
  return false;
}

}  // namespace

bool ReadSpectrumFile(std::istream& in, SpectrumTable& table, SpectrumFileError& error) {
  table = SpectrumTable{};
  error = SpectrumFileError{};
  std::vector<Line> lines;
  const bool read =
      ReadAllLines(in, lines, error) &&
      (IsCgats(lines) ? ReadCgats(lines, table, error) : ReadCsv(lines, table, error));
  if (!read) table = SpectrumTable{};
  return read;
}

bool ReadSpectrumText(std::string_view text, SpectrumTable& table, SpectrumFileError& error) {
  std::istringstream in{std::string(text)};
  return ReadSpectrumFile(in, table, error);
}

bool LooksLikeSpectrumFile(std::string_view start) {
  std::vector<Line> lines;
  SpectrumFileError error;
  std::istringstream in{std::string(start)};
  // A cut through the last line of `start` leaves a line that is only partly there; the
  // lines before it are whole.
  if (!ReadAllLines(in, lines, error) || lines.empty()) return false;
  if (IsCgats(lines)) return true;
  const std::vector<std::string> fields = SplitLine(lines[0].text);
  if (fields.empty()) return false;
  const std::string_view first = TrimBlanks(fields[0]);
  const std::optional<double> nm = BatchFieldNumber(first, BatchSeparatorOf(lines[0].text) == ';');
  if (nm) return fields.size() != 3 && *nm >= 300 && *nm <= 1000;
  if (EqualsIgnoringAsciiCase(first, "wl")) return true;
  for (std::string_view prefix : {"wavelength", "wellenl", "lambda", "nm", "\xCE\xBB"}) {
    if (StartsWithIgnoringAsciiCase(first, prefix)) return true;
  }
  return false;
}

}  // namespace xyzwsv
