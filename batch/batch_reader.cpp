#include "batch/batch_reader.h"

#include "batch/csv_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "text/ascii_text.h"
#include "text/digit_words.h"
#include "text/number_text.h"
#include "text/utf8_text.h"

namespace xyzwsv {
namespace {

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

/*
 * The commonest colour line of all, every field at most eight characters: whole digits, then
 * maybe a point (in a semicolon row also a decimal comma) and decimals ("55,0609;84,1342;
 * 8,3757"). One word of eight bytes per field (text/digit_words.h) tells where the whole
 * digits end, where the decimals end and their value, with no step per character. A ';'
 * anywhere makes a semicolon row, as for ReadPlainColourLine (a separator given for the table
 * must be that one), so the separator is settled first. False for any other line, which
 * ReadPlainColourLine then reads byte by byte: it takes every line taken here, to the very same
 * values (the same digits over the same power of ten), so this reading changes nothing but the
 * time.
 */
bool ReadShortFieldsLine(std::string_view line, BatchEntry& entry, int fieldsPerLine,
                         SeparatorChoice given) {
  static constexpr double kPowersOfTen[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  const bool semicolonRow = line.find(';') != std::string_view::npos;
  // A separator given for the whole table: a line of the other one is read in general.
  if (given != SeparatorChoice::kRecognised &&
      given != (semicolonRow ? SeparatorChoice::kSemicolon : SeparatorChoice::kComma)) {
    return false;
  }
  const char separator = semicolonRow ? ';' : ',';
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  double values[kMaxBatchFields];
  int fieldCount = 0;
  for (const char* p = begin;; ++p) {
    if (p == end || fieldCount == fieldsPerLine) return false;
    const std::uint64_t word = LoadTextWordWithin(begin, p, end);  // zeros past the end
    const std::uint64_t others = NonDigitBytes(word);
    const int whole = LowestNonzeroByte(others);
    if (whole == 0 || whole == 8) return false;
    const auto after = static_cast<char>(word >> 8 * whole);
    int length = whole;  // of the field's text
    int decimals = 0;
    std::uint32_t m;
    if (p + whole != end && (after == '.' || (semicolonRow && after == ','))) {
      length = LowestNonzeroByte(others & ~(std::uint64_t{0xFF} << 8 * whole));
      decimals = length - whole - 1;
      if (decimals == 0) return false;
      // The digits on both sides of the point, joined.
      const std::uint64_t wholeBytes = (std::uint64_t{1} << 8 * whole) - 1;
      m = DigitsValue((word & wholeBytes) | (word >> 8 & ~wholeBytes), length - 1);
    } else {
      m = DigitsValue(word, whole);
    }
    values[fieldCount++] = static_cast<double>(m) / kPowersOfTen[decimals];
    p += length;
    if (p == end) break;
    if (*p != separator) return false;
  }
  if (fieldCount != fieldsPerLine) return false;
  std::copy(values, values + fieldCount, entry.values);
  entry.fieldCount = fieldCount;
  entry.kind = BatchEntryKind::kColour;
  return true;
}

/*
 * The usual colour line in one pass over its bytes: no quotes, no blanks, every field a
 * plain decimal as PlainDecimal takes it (in a semicolon row with a decimal comma for the
 * point). Digits go into the number of the current piece, '.' marks its point, and ',' and
 * ';' end it; which of the two separates the fields is known only at the line's end (a ';'
 * anywhere makes a semicolon row, where ',' is the decimal comma), so the pieces are kept and
 * joined into fields then. False for any other line, which the general reading then takes:
 * for every line taken here it would give the very same values (the same PlainDecimal
 * quotient of the same digits), so the one pass changes nothing but the time.
 */
struct Piece {
  std::uint64_t digitsValue;  // the digits as a whole number (meaningless beyond 15 digits)
  int digits;
  int decimals;  // digits after the point; -1 without a point
  char end;      // ',', ';' or 0 at the line's end
};

bool ReadPlainColourLine(std::string_view line, BatchEntry& entry, int fieldsPerLine,
                         SeparatorChoice separator) {
  static constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  static constexpr std::uint64_t kWholePowersOfTen[16] = {1,
                                                          10,
                                                          100,
                                                          1000,
                                                          10000,
                                                          100000,
                                                          1000000,
                                                          10000000,
                                                          100000000,
                                                          1000000000,
                                                          10000000000,
                                                          100000000000,
                                                          1000000000000,
                                                          10000000000000,
                                                          100000000000000,
                                                          1000000000000000};
  if (ReadShortFieldsLine(line, entry, fieldsPerLine, separator)) return true;
  Piece pieces[2 * kMaxBatchFields];
  int pieceCount = 0;
  bool semicolonRow = false;
  std::uint64_t digitsValue = 0;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* pieceStart = begin;
  const char* point = nullptr;
  for (const char* p = begin;; ++p) {
    const char c = p == end ? '\0' : *p;
    const auto digit = static_cast<unsigned>(c - '0');
    if (digit < 10) {
      digitsValue = digitsValue * 10 + digit;
      continue;
    }
    if (c == '.') {
      if (point != nullptr || p == pieceStart) return false;
      point = p;
      continue;
    }
    if (c != ',' && c != ';' && p != end) return false;
    if (pieceCount == 2 * kMaxBatchFields) return false;
    const auto length = static_cast<int>(p - pieceStart);
    const int decimals = point == nullptr ? -1 : static_cast<int>(p - point) - 1;
    pieces[pieceCount++] = {digitsValue, point == nullptr ? length : length - 1, decimals,
                            p == end ? '\0' : c};
    if (p == end) break;
    semicolonRow = semicolonRow || c == ';';
    digitsValue = 0;
    pieceStart = p + 1;
    point = nullptr;
  }

  // A separator given for the whole table: a line of the other one is read in general.
  if (separator != SeparatorChoice::kRecognised &&
      separator != (semicolonRow ? SeparatorChoice::kSemicolon : SeparatorChoice::kComma)) {
    return false;
  }
  double values[kMaxBatchFields];
  int fieldCount = 0;
  for (int i = 0; i < pieceCount; ++i) {
    Piece field = pieces[i];
    if (semicolonRow && field.end == ',') {
      // A decimal comma: whole digits, then the decimals (neither with a point of its own).
      const Piece& fraction = pieces[++i];
      if (field.decimals >= 0 || fraction.decimals >= 0 || fraction.end == ',' ||
          fraction.digits == 0 || fraction.digits > 15) {
        return false;
      }
      field.digitsValue =
          field.digitsValue * kWholePowersOfTen[fraction.digits] + fraction.digitsValue;
      field.digits += fraction.digits;
      field.decimals = fraction.digits;
    }
    if (field.digits == 0 || field.digits > 15 || field.decimals == 0 ||
        fieldCount == fieldsPerLine) {
      return false;
    }
    values[fieldCount++] = static_cast<double>(field.digitsValue) /
                           kPowersOfTen[field.decimals < 0 ? 0 : field.decimals];
  }
  if (fieldCount != fieldsPerLine) return false;
  std::copy(values, values + fieldCount, entry.values);
  entry.fieldCount = fieldCount;
  entry.kind = BatchEntryKind::kColour;
  return true;
}

// Any colour line, quotes, blanks, missing values, named columns and every form of number
// included.
void ReadColourLineInGeneral(std::string_view line, BatchEntry& entry, const RowLayout& layout) {
  entry.kind = BatchEntryKind::kMalformed;
  if (TrimBlanks(line).empty()) {
    entry.problem = BatchProblem::kBlank;
    return;
  }
  const char separator = LineSeparator(line, layout.separator);
  const TableColumns* named = layout.columns && layout.columns->named ? layout.columns : nullptr;
  const std::int64_t expected = named ? named->fieldCount : layout.fieldsPerLine;
  std::string fixed[kMaxBatchFields];
  std::vector<std::string> wide;
  std::string* fields = fixed;
  if (named) {
    wide = SplitFields(line, separator);
    fields = wide.data();
    entry.fieldCount = static_cast<std::int64_t>(wide.size());
  } else {
    entry.fieldCount = SplitCsvFields(line, separator, fixed, kMaxBatchFields);
  }
  if (entry.fieldCount != expected) {
    entry.problem = BatchProblem::kFieldCount;
    return;
  }
  const bool decimalComma = DecimalCommaWith(separator);
  for (int i = 0; i < layout.fieldsPerLine; ++i) {
    const int column = named ? named->values[static_cast<std::size_t>(i)] : i;
    const std::string& field = fields[column];
    // An empty cell or NaN: a value that was not measured (a masked pixel), not a fault.
    if (IsMissingText(field)) {
      entry.values[i] = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    const std::optional<double> number = FieldNumber(field, decimalComma);
    if (!number) {
      entry.problem = BatchProblem::kNotANumber;
      entry.badField = column + 1;
      entry.badText = Utf8Prefix(TrimBlanks(field), kBadTextCharacters);
      return;
    }
    entry.values[i] = *number;
  }
  if (named) {
    for (const int column : named->carried) entry.carried.push_back(std::move(fields[column]));
  }
  entry.kind = BatchEntryKind::kColour;
}

}  // namespace

void ReadColourLine(std::string_view line, BatchEntry& entry, const RowLayout& layout) {
  const bool plain =
      layout.separator != SeparatorChoice::kTab && !(layout.columns && layout.columns->named);
  if (!plain || !ReadPlainColourLine(line, entry, layout.fieldsPerLine, layout.separator)) {
    ReadColourLineInGeneral(line, entry, layout);
  }
}

void ReadColourLine(std::string_view line, BatchEntry& entry, int fieldsPerLine) {
  ReadColourLine(line, entry, RowLayout{fieldsPerLine});
}

std::optional<double> BatchFieldNumber(std::string_view field, bool decimalComma) {
  return FieldNumber(field, decimalComma);
}

RowLayout RowLayoutOf(const BatchInput& input) {
  return RowLayout{input.fieldsPerLine, input.separator, &input.columns};
}

bool ReadTableLine(BatchInput& input, TableLine& line) {
  StartBatchTable(input);
  if (!input.in || input.utf16 || input.bandsRefused || input.keepRefused) return false;
  if (input.nextPending < input.pending.size()) {
    const TableStartSearch::Held& held = input.pending[input.nextPending++];
    line = TableLine{held.text, held.number, held.tooLong};
    return true;
  }
  if (!input.pending.empty()) {
    input.pending.clear();  // the lines held are no longer looked at
    input.nextPending = 0;
  }
  if (!ReadLineText(*input.in, input.lines)) return false;
  ++input.lineNumber;
  line = TableLine{input.lines.text, input.lineNumber, input.lines.tooLong};
  return true;
}

namespace {

// entry as a new BatchEntry, its buffers kept for the next line.
void ClearEntry(BatchEntry& entry) {
  entry.kind = BatchEntryKind::kEnd;
  entry.lineNumber = 0;
  entry.fieldCount = 0;
  entry.problem = BatchProblem::kNone;
  entry.badField = 0;
  entry.badText.clear();
  std::fill(std::begin(entry.values), std::end(entry.values), 0.0);
  entry.carried.clear();
}

}  // namespace

void ReadLineEntry(const TableLine& line, BatchEntry& entry, const RowLayout& layout) {
  ClearEntry(entry);
  entry.lineNumber = line.number;
  if (line.tooLong) {
    entry.kind = BatchEntryKind::kMalformed;
    entry.problem = BatchProblem::kTooLong;
    return;
  }
  ReadColourLine(line.text, entry, layout);
}

BatchEntryKind ReadBatchEntry(BatchInput& input, BatchEntry& entry) {
  TableLine line;
  if (!ReadTableLine(input, line)) {
    ClearEntry(entry);
    return entry.kind;
  }
  ReadLineEntry(line, entry, RowLayoutOf(input));
  return entry.kind;
}

}  // namespace xyzwsv
