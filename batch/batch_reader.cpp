#include "batch/batch_reader.h"

#include "batch/csv_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "text/ascii_text.h"
#include "text/number_text.h"
#include "text/utf8_text.h"

namespace xyzwsv {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether a field begins as a number would: optional sign, then a digit, a decimal
// separator followed by a digit, or one of the words inf and nan.
bool BeginsLikeNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  const std::string_view rest = field.substr(i);
  if (rest.empty()) return false;
  if (IsDigit(rest[0])) return true;
  if ((rest[0] == '.' || rest[0] == ',') && rest.size() > 1 && IsDigit(rest[1])) return true;
  return StartsWithIgnoringAsciiCase(rest, "inf") || StartsWithIgnoringAsciiCase(rest, "nan");
}

bool IsHeaderLine(std::string_view line) {
  bool hasLetter = false;
  for (char c : line) hasLetter = hasLetter || IsAsciiLetter(c);
  if (!hasLetter) return false;
  std::string fields[8];
  const std::int64_t count = SplitCsvFields(line, fields, 8);
  for (std::int64_t i = 0; i < count && i < 8; ++i) {
    if (BeginsLikeNumber(fields[i])) return false;
  }
  return true;
}

/*
 * The common field, digits with at most one point between digits and 15 digits in all
 * ("55.0609"), read without the general scanner: its digits make an integer m < 10^15 < 2^53
 * and its f decimals a power 10^f <= 10^15, both exact doubles, so the one correctly rounded
 * division m / 10^f is the double nearest to the decimal, which is what the general reading
 * (strtod's) gives. Anything else is left to ParseWholeReal.
 */
std::optional<double> PlainDecimal(std::string_view text) {
  static constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t m = 0;
  int digits = 0;
  int decimals = -1;  // -1: no point yet
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      m = m * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0 && digits > 0) {
      decimals = 0;
    } else {
      return std::nullopt;
    }
    if (digits > 15) return std::nullopt;
  }
  if (digits == 0 || decimals == 0) return std::nullopt;  // empty, or "5."
  return static_cast<double>(m) / kPowersOfTen[decimals < 0 ? 0 : decimals];
}

std::optional<double> WholeNumber(std::string_view text) {
  const std::optional<double> plain = PlainDecimal(text);
  return plain ? plain : ParseWholeReal(text);
}

// A field's number: in a semicolon row with a decimal comma for the point.
std::optional<double> AnyFieldNumber(std::string_view field, bool decimalComma) {
  if (decimalComma && field.find(',') != std::string_view::npos) {
    // The usual short field is rewritten on the stack, a long one in a string.
    char shortField[64];
    if (field.size() > sizeof shortField) return ParseWholeReal(ReplaceAll(field, ",", "."));
    for (std::size_t i = 0; i < field.size(); ++i) shortField[i] = field[i] == ',' ? '.' : field[i];
    return WholeNumber(std::string_view(shortField, field.size()));
  }
  return WholeNumber(field);
}

// Only a finite number is a value: "nan" and "inf" are how tables mark a missing value, and
// a decimal beyond the range of double ("1e400") measures nothing; such a field is reported
// as no number rather than characterised into a failure that names another cause.
std::optional<double> FieldNumber(std::string_view field, bool decimalComma) {
  const std::optional<double> number = AnyFieldNumber(field, decimalComma);
  if (number && !std::isfinite(*number)) return std::nullopt;
  return number;
}

// The wavelength a header field names: its first number of three or more digits before an
// optional decimal part (a decimal comma too in a semicolon row); nothing when it has none.
std::optional<double> NamedWavelength(std::string_view field, bool decimalComma) {
  std::size_t i = 0;
  while (i < field.size()) {
    if (!IsDigit(field[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < field.size() && IsDigit(field[end])) ++end;
    if (end - i < 3) {
      i = end;
      continue;
    }
    const bool point = end + 1 < field.size() &&
                       (field[end] == '.' || (decimalComma && field[end] == ',')) &&
                       IsDigit(field[end + 1]);
    if (point) {
      ++end;
      while (end < field.size() && IsDigit(field[end])) ++end;
    }
    return FieldNumber(field.substr(i, end - i), decimalComma);
  }
  return std::nullopt;
}

// For band reflectances: whether a header line names other bands than the sensor's (see
// batch_reader.h); the wavelengths it names go to `named`.
bool HeaderNamesOtherBands(std::string_view line, std::span<const double> bandNm,
                           std::vector<double>& named, std::vector<HeaderColumn>& withoutBand) {
  const char separator = CsvSeparatorOf(line);
  std::string fields[kMaxBatchFields + 1];
  const std::int64_t count = SplitCsvFields(line, separator, fields, kMaxBatchFields + 1);
  bool matches = count == static_cast<std::int64_t>(bandNm.size());
  for (std::int64_t i = 0; i < count && i <= kMaxBatchFields; ++i) {
    const std::optional<double> nm = NamedWavelength(fields[i], separator == ';');
    if (nm) named.push_back(*nm);
    if (!nm) withoutBand.push_back(
        HeaderColumn{i + 1, std::string(Utf8Prefix(TrimBlanks(fields[i]), kBadTextCharacters))});
    matches = matches && nm && std::fabs(*nm - bandNm[static_cast<std::size_t>(i)]) <= 1;
  }
  if (named.empty()) return false;  // an ordinary header, naming no band
  return !matches;
}

}  // namespace

void ReadColourLine(std::string_view line, BatchEntry& entry, int fieldsPerLine) {
  entry.kind = BatchEntryKind::kMalformed;
  if (TrimBlanks(line).empty()) {
    entry.problem = BatchProblem::kBlank;
    return;
  }
  const char separator = CsvSeparatorOf(line);
  std::string fields[kMaxBatchFields];
  entry.fieldCount = SplitCsvFields(line, separator, fields, kMaxBatchFields);
  if (entry.fieldCount != fieldsPerLine) {
    entry.problem = BatchProblem::kFieldCount;
    return;
  }
  const bool decimalComma = separator == ';';
  for (int i = 0; i < fieldsPerLine; ++i) {
    const std::optional<double> number = FieldNumber(fields[i], decimalComma);
    if (!number) {
      entry.problem = BatchProblem::kNotANumber;
      entry.badField = i + 1;
      entry.badText = Utf8Prefix(TrimBlanks(fields[i]), kBadTextCharacters);
      return;
    }
    entry.values[i] = *number;
  }
  entry.kind = BatchEntryKind::kColour;
}

std::optional<double> BatchFieldNumber(std::string_view field, bool decimalComma) {
  return FieldNumber(field, decimalComma);
}

BatchEntryKind ReadBatchLine(BatchInput& input, BatchEntry& entry, std::string_view& colourLine) {
  entry = BatchEntry{};
  if (!input.in || input.utf16 || input.bandsRefused || !ReadLine(*input.in, input.lines))
    return entry.kind;
  ++input.lineNumber;
  entry.lineNumber = input.lineNumber;
  if (input.lines.tooLong) {
    entry.kind = BatchEntryKind::kMalformed;
    entry.problem = BatchProblem::kTooLong;
    return entry.kind;
  }

  std::string_view line = input.lines.line;
  if (input.lineNumber == 1) {
    const ByteOrderMark mark = ByteOrderMarkOf(line);
    if (mark == ByteOrderMark::kUtf16) {
      input.utf16 = true;
      entry = BatchEntry{};
      return entry.kind;
    }
    if (mark == ByteOrderMark::kUtf8) {
      line = WithoutUtf8ByteOrderMark(line);
      // A byte order mark and nothing else is an empty file, not an empty line.
      if (line.empty() && !input.lines.ended) {
        entry = BatchEntry{};
        return entry.kind;
      }
    }
    if (IsHeaderLine(line)) {
      if (!input.bandNm.empty() && HeaderNamesOtherBands(line, input.bandNm, input.headerBandNm,
                                                             input.headerColumnsWithoutBand)) {
        input.bandsRefused = true;
        entry = BatchEntry{};
        return entry.kind;
      }
      entry.kind = BatchEntryKind::kHeader;
      return entry.kind;
    }
  }

  entry.kind = BatchEntryKind::kColour;
  colourLine = line;
  return entry.kind;
}

BatchEntryKind ReadBatchEntry(BatchInput& input, BatchEntry& entry) {
  std::string_view line;
  if (ReadBatchLine(input, entry, line) == BatchEntryKind::kColour) {
    ReadColourLine(line, entry, input.fieldsPerLine);
  }
  return entry.kind;
}

}  // namespace xyzwsv
