#include "batch/batch_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "colorimetry/outcome.h"
#include "reports/result_fields.h"
#include "text/shortest_number.h"

namespace xyzwsv {

namespace {

// The shortest text of value at p, every NaN spelled "nan": to_chars would write "-nan" for
// one with its sign bit set, and the sign of a NaN carries no meaning in a result. p needs
// kShortestNumberRoom characters. A value read from the input (X, Y, Z) is usually a short
// decimal, whose text WriteShortestNumberOfShortDecimal finds faster.
template <char* (*Shortest)(char*, double) = WriteShortestNumber>
char* WriteNumber(char* p, double value) {
  if (std::isnan(value)) {
    std::memcpy(p, "nan", 3);
    return p + 3;
  }
  return Shortest(p, value);
}

// 0 or 1 (ok, purple) at once; any other value (fu) as a whole number.
char* WriteWhole(char* p, std::int64_t value) {
  if (value == 0 || value == 1) {
    *p = static_cast<char>('0' + value);
    return p + 1;
  }
  return std::to_chars(p, p + 24, value).ptr;
}

// What a row is made of besides the table.
struct RowValues {
  const double (&input)[3];
  const Characterisation& rec;
};

// Field F of a row at p, its comma before it unless it is the first. The table is a
// constant, so each field's kind and member are known at compile time and the row is
// written without a loop over kinds. The message, a text of any length, is appended by the
// caller after the numbers.
template <std::size_t F>
inline char* WriteField(char* p, const RowValues& row) {
  constexpr ResultField field = kResultFields[F];
  if constexpr (field.kind == FieldKind::kMessage) {
    return p;
  } else {
    if constexpr (F > 0) *p++ = ',';
    if constexpr (field.kind == FieldKind::kInput) {
      return WriteNumber<WriteShortestNumberOfShortDecimal>(p, row.input[field.input]);
    } else if constexpr (field.kind == FieldKind::kReal) {
      return WriteNumber(p, row.rec.*field.real);
    } else {
      return WriteWhole(p, row.rec.*field.whole);
    }
  }
}

template <std::size_t... F>
inline char* WriteFields(char* p, const RowValues& row, std::index_sequence<F...>) {
  ((p = WriteField<F>(p, row)), ...);
  return p;
}

// The message is the one text of a row: the table keeps it last, after its comma.
static_assert(kResultFields[kResultFieldCount - 1].kind == FieldKind::kMessage);

// Whether text needs quotes as a CSV field between separators. One pass over its bytes:
// find_first_of with a set of four would search the set once for every byte of the text.
constexpr bool NeedsQuotes(std::string_view text, char separator = ',') {
  for (const char c : text) {
    if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

/*
 * A row's message is nearly always its outcome's text from the fixed table in
 * colorimetry/outcome.h, so whether it needs quotes is known per outcome at compile time
 * instead of being scanned for in every row; and the longest of those texts fits behind the
 * numbers in the row's buffer, so the whole row is appended at once.
 */
struct OutcomeTextFacts {
  std::size_t length[kOutcomeCount];  // (OutcomeText would count them at run time)
  bool needsQuotes[kOutcomeCount];
  std::size_t longest;
};

constexpr OutcomeTextFacts FactsOfOutcomeTexts() {
  OutcomeTextFacts facts{};
  for (std::size_t i = 0; i < kOutcomeCount; ++i) {
    const std::string_view text = kOutcomes[i].text;
    facts.length[i] = text.size();
    facts.needsQuotes[i] = NeedsQuotes(text);
    if (text.size() > facts.longest) facts.longest = text.size();
  }
  return facts;
}
constexpr OutcomeTextFacts kOutcomeTextFacts = FactsOfOutcomeTexts();

// Whether message is rec's outcome text as the table holds it and needs no quotes: then it
// is written as it is.
bool IsPlainOutcomeText(const Characterisation& rec, std::string_view message) {
  const auto code = static_cast<std::size_t>(rec.outcome);
  return message.data() == kOutcomes[code].text &&
         message.size() == kOutcomeTextFacts.length[code] && !kOutcomeTextFacts.needsQuotes[code];
}

}  // namespace

std::string_view BatchHeader() {
  return ResultHeader();
}

void AppendCsvField(std::string& out, std::string_view text) {
  AppendCsvField(out, text, ',');
}

// The numbers of a row are written into one buffer and appended at once, with the message
// and the line end when the message is the outcome's own text without quotes.
void AppendResultRow(std::string& out, double X, double Y, double Z, const Characterisation& rec,
                     std::string_view message) {
  char row[kResultFieldCount * (kShortestNumberRoom + 1) + kOutcomeTextFacts.longest + 1];
  const double input[3] = {X, Y, Z};
  char* p = WriteFields(row, RowValues{input, rec}, std::make_index_sequence<kResultFieldCount>{});
  *p++ = ',';
  if (IsPlainOutcomeText(rec, message)) {
    std::memcpy(p, message.data(), message.size());
    p += message.size();
    *p++ = '\n';
    out.append(row, p);
    return;
  }
  out.append(row, p);
  AppendCsvField(out, message);
  out.push_back('\n');
}

// ---- Other formats: the fields of the table in a loop, each number as the format says. ----

std::string BatchHeader(const CsvFormat& format, std::span<const std::string> carriedNames) {
  std::string header;
  for (const std::string& name : carriedNames) {
    AppendCsvField(header, name, format.separator);
    header.push_back(format.separator);
  }
  for (const char c : ResultHeader()) header.push_back(c == ',' ? format.separator : c);
  return header;
}

void AppendCsvField(std::string& out, std::string_view text, char separator) {
  if (!NeedsQuotes(text, separator)) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendResultRow(std::string& out, double X, double Y, double Z, const Characterisation& rec,
                     std::string_view message, const CsvFormat& format) {
  if (format.IsDefault()) return AppendResultRow(out, X, Y, Z, rec, message);
  const double input[3] = {X, Y, Z};
  for (const ResultField& field : kResultFields) {
    switch (field.kind) {
      case FieldKind::kInput:
        AppendCsvNumber(out, input[field.input], format);
        break;
      case FieldKind::kReal:
        AppendCsvNumber(out, rec.*field.real, format);
        break;
      case FieldKind::kMessage:
        AppendCsvField(out, message, format.separator);
        out.push_back('\n');
        return;
      default: {
        char whole[24];
        out.append(whole, WriteWhole(whole, rec.*field.whole));
      }
    }
    out.push_back(format.separator);
  }
}

namespace {

// ok 0 and the message; the input where there is one, every other field empty.
void AppendRowWithoutResult(std::string& out, const double* input, std::string_view message,
                            const CsvFormat& format) {
  for (const ResultField& field : kResultFields) {
    if (&field != &kResultFields[0]) out.push_back(format.separator);
    if (field.kind == FieldKind::kInput && input) AppendCsvNumber(out, input[field.input], format);
    if (field.kind == FieldKind::kFlag && field.whole == &Characterisation::ok) out.push_back('0');
  }
  AppendCsvField(out, message, format.separator);
  out.push_back('\n');
}

}  // namespace

void AppendMalformedRow(std::string& out, std::string_view message, const CsvFormat& format) {
  AppendRowWithoutResult(out, nullptr, message, format);
}

void AppendMissingRow(std::string& out, const double (&input)[3], std::string_view message,
                      const CsvFormat& format) {
  AppendRowWithoutResult(out, input, message, format);
}

void AppendMalformedRow(std::string& out, std::string_view message) {
  AppendRowWithoutResult(out, nullptr, message, CsvFormat{});
}

}  // namespace xyzwsv
