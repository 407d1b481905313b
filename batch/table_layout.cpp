/*
 * Finds where a table starts in a file with leading lines, how its fields are separated and which
 * columns hold values. Each leading line is classified by its fields, and TableStartSearch keeps
 * the lines it has seen until a row or a naming header settles the start, looking back one line
 * for a header. RecogniseTableLayout runs that search over a text held whole. Once the header is
 * known, XyzColumns or BandColumns sorts its fields into value columns and carried ones, and
 * KeepCarriedColumns can then narrow the carried ones. The remaining functions word the results
 * for the user.
 */
#include "batch/table_layout.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "batch/band_wavelength.h"
#include "batch/batch_messages.h"
#include "batch/batch_reader.h"
#include "batch/csv_line.h"
#include "batch/line_reader.h"
#include "text/ascii_text.h"
#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/quoted_excerpt.h"
#include "text/shortest_number.h"

namespace xyzwsv {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// A doubled quote inside a quoted field flips the state twice and so leaves it unchanged; after an
// unclosed quote no later tab counts.
bool HasTabOutsideQuotes(std::string_view line) {
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == '\t' && !quoted) return true;
  }
  return false;
}

std::string NmText(double nm) {
  char number[kShortestNumberRoom];
  return std::string(number, WriteShortestNumber(number, nm)) + " nm";
}

}  // namespace

bool IsMissingText(std::string_view field) {
  const std::string_view text = TrimBlanks(field);
  return text.empty() || EqualsIgnoringAsciiCase(text, "nan");
}

// Looks at the beginning only, so "380-780 nm" and "12.03.2024" count, and so do words such as
// "Info" or "Nanometer". Callers that need a real number must test further, as ClassifyLeadingLine
// does.
bool BeginsLikeNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  const std::string_view rest = field.substr(i);
  if (rest.empty()) return false;
  if (IsAsciiDigit(rest[0])) return true;
  // The size is tested before rest[1] is read; a lone "." or "," is no number.
  if ((rest[0] == '.' || rest[0] == ',') && rest.size() > 1 && IsAsciiDigit(rest[1])) return true;
  return StartsWithIgnoringAsciiCase(rest, "inf") || StartsWithIgnoringAsciiCase(rest, "nan");
}

// The letter may stand anywhere in the line, but "1e5" alone makes no header, since its field
// begins like a number. From the ninth field on, names may be numbers.
bool IsHeaderFields(std::string_view line, const std::vector<std::string>& fields) {
  bool hasLetter = false;
  for (const char c : line) hasLetter = hasLetter || IsAsciiLetter(c);
  if (!hasLetter) return false;
  for (std::size_t i = 0; i < fields.size() && i < 8; ++i) {
    if (BeginsLikeNumber(fields[i])) return false;
  }
  return true;
}

bool ParseSeparatorChoice(std::string_view word, SeparatorChoice& choice) {
  if (word == "tab") {
    choice = SeparatorChoice::kTab;
  } else if (word == "comma") {
    choice = SeparatorChoice::kComma;
  } else if (word == "semicolon") {
    choice = SeparatorChoice::kSemicolon;
  } else {
    return false;
  }
  return true;
}

SeparatorChoice TableSeparator(std::string_view firstLine, SeparatorChoice given) {
  if (given != SeparatorChoice::kRecognised) return given;
  // Without a tab the answer stays kRecognised rather than becoming comma or semicolon, because
  // such a table is split line by line.
  return HasTabOutsideQuotes(firstLine) ? SeparatorChoice::kTab : SeparatorChoice::kRecognised;
}

char LineSeparator(std::string_view line, SeparatorChoice table) {
  // The cast works because the enumerators have the separator characters as their values;
  // kRecognised is 0 and must not reach it.
  return table == SeparatorChoice::kRecognised ? CsvSeparatorOf(line) : static_cast<char>(table);
}

std::string SeparatorName(SeparatorChoice table, std::string_view line, Language language) {
  switch (LineSeparator(line, table)) {
    case '\t':
      return std::string(ReaderTextOf(ReaderText::kTabSeparator, language));
    case ';':
      return std::string(ReaderTextOf(ReaderText::kSemicolonSeparator, language));
    default:
      return std::string(ReaderTextOf(ReaderText::kCommaSeparator, language));
  }
}

std::vector<std::string> SplitFields(std::string_view line, char separator) {
  // The first pass only counts, with no room to write to; the second fills a vector of exactly
  // that size.
  const std::int64_t count = SplitCsvFields(line, separator, nullptr, 0);
  std::vector<std::string> fields(static_cast<std::size_t>(count));
  SplitCsvFields(line, separator, fields.data(), count);
  return fields;
}

std::string_view ColumnName(std::string_view field) {
  std::string_view name = TrimBlanks(field);
  if (!name.empty() && (name.back() == ']' || name.back() == ')')) {
    const char open = name.back() == ']' ? '[' : '(';
    // Only the last bracket goes: "R (sum) [%]" becomes "R (sum)". A field that is nothing but a
    // bracket, such as "[nm]", has start 0 and stays whole. The result is a view into the field,
    // which must outlive it.
    const std::size_t start = name.rfind(open);
    if (start != std::string_view::npos && start > 0) name = TrimBlanks(name.substr(0, start));
  }
  return name;
}

// The order of the tests matters. A header naming the wanted columns is recognised first, because
// names that are numbers would fail the general header test; only a line that is neither kind of
// header is examined as a row.
LeadingLine ClassifyLeadingLine(std::string_view line, SeparatorChoice given,
                                const NamesColumns& namesColumns) {
  if (TrimBlanks(line).empty()) return LeadingLine::kBlank;
  const char separator = LineSeparator(line, TableSeparator(line, given));
  const std::vector<std::string> fields = SplitFields(line, separator);
  // A header begins with a word: a row's numbers ("0.0417") name no band.
  if (!BeginsLikeNumber(fields[0]) && namesColumns && namesColumns(fields, separator)) {
    return LeadingLine::kNamingHeader;
  }
  if (IsHeaderFields(line, fields)) return LeadingLine::kHeader;
  // A row: every field a number, a missing value or beginning with digits (a malformed row
  // is still a row, reported as such), the first a number or a missing value, and some field
  // not empty. "380-780 nm", "12.03.2024 10:15" or "Info: 5" is no row.
  const bool decimalComma = DecimalCommaWith(separator);
  // Compares the whole word after one optional sign, unlike BeginsLikeNumber with its prefixes.
  auto numberWord = [](std::string_view field) {
    std::string_view text = TrimBlanks(field);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    return EqualsIgnoringAsciiCase(text, "nan") || EqualsIgnoringAsciiCase(text, "inf") ||
           EqualsIgnoringAsciiCase(text, "infinity");
  };
  // Excludes what BeginsLikeNumber accepts only for its first letters: "Info" passes there by
  // "inf" but is no number word, so its line becomes text.
  auto beginsWithDigits = [&numberWord](std::string_view field) {
    return numberWord(field) ||
           (BeginsLikeNumber(field) && !StartsWithIgnoringAsciiCase(TrimBlanks(field), "inf") &&
            !StartsWithIgnoringAsciiCase(TrimBlanks(field), "nan"));
  };
  bool someValue = false;
  for (const std::string& field : fields) {
    const bool empty = TrimBlanks(field).empty();
    if (!empty && !beginsWithDigits(field)) return LeadingLine::kText;
    // Needed for a line of separators only: ";;;" has an empty first field and more than one
    // field, which would otherwise be enough for a row.
    someValue = someValue || !empty;
  }
  const std::string_view first = TrimBlanks(fields[0]);
  // The first field must be a number as a whole, not just begin like one. It may be empty if other
  // fields follow: ",0.5" is a row whose first value is missing.
  const bool firstIsValue = BatchFieldNumber(first, decimalComma).has_value() ||
                            (!first.empty() && numberWord(first)) ||
                            (first.empty() && fields.size() > 1);
  return someValue && firstIsValue ? LeadingLine::kRow : LeadingLine::kText;
}

TableStartSearch::TableStartSearch(SeparatorChoice given, NamesColumns namesColumns)
    : given_(given), namesColumns_(std::move(namesColumns)) {}

TableStartSearch::State TableStartSearch::Add(std::int64_t number, std::string_view text,
                                              bool tooLong, bool ended) {
  // Once decided, the search neither holds nor examines further lines; the caller has to keep any
  // line it reads after that.
  if (state_ != State::kSearching) return state_;
  held_.push_back(Held{number, std::string(text), tooLong, ended});
  heldBytes_ += text.size();
  // An overlong line arrives with an empty text and would be classified as blank; taking it as a
  // row makes the table start there.
  const LeadingLine kind =
      tooLong ? LeadingLine::kRow : ClassifyLeadingLine(text, given_, namesColumns_);
  auto startAt = [this](std::size_t first, bool header) {
    skipped_ = held_[first].number - 1;
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(first));
    startsWithHeader_ = header;
    state_ = State::kFound;
  };
  if (kind == LeadingLine::kNamingHeader) {
    startAt(held_.size() - 1, true);
  } else if (kind == LeadingLine::kRow) {
    // The line just before the row is its header when it begins with a word (its other names
    // may be numbers: "Wellenlänge;1;2") and is as wide, or stands first (a header wider than
    // its rows was always one there).
    bool header = false;
    // A blank line between a header and the first row breaks their connection: the table then
    // starts at the row.
    if (held_.size() >= 2 && previous_ != LeadingLine::kBlank) {
      const Held& before = held_[held_.size() - 2];
      // The separator choice of the line before is used for both lines, so that their widths are
      // comparable: a header with tabs has its row split at tabs too.
      const SeparatorChoice table = TableSeparator(before.text, given_);
      const std::vector<std::string> names =
          SplitFields(before.text, LineSeparator(before.text, table));
      const bool words = previous_ == LeadingLine::kHeader ||
                         (!BeginsLikeNumber(names[0]) && !TrimBlanks(names[0]).empty());
      header = !before.tooLong && words &&
               (before.number == 1 ||
                names.size() == SplitFields(text, LineSeparator(text, table)).size());
    }
    startAt(held_.size() - (header ? 2 : 1), header);
  } else if (held_.size() >= static_cast<std::size_t>(kMaxLeadingLines) ||
             heldBytes_ > kMaxLeadingBytes) {
    // held_ stays complete here, so that the reader can start again from the first line. The
    // limits are tested after the classification, so the 256th line can still begin the table.
    state_ = State::kGivenUp;
  }
  // Set last, because the header test above needs the kind of the line before this one.
  previous_ = kind;
  return state_;
}

void TableStartSearch::End() {
  if (state_ == State::kSearching) state_ = State::kGivenUp;
}

std::string SkippedLinesMessage(std::int64_t skipped, bool header, std::string_view separatorName) {
  return (skipped == 1 ? std::string("1 Zeile") : IntegerText(skipped) + " Zeilen") +
         " vor der Tabelle \u00FCbersprungen (Kopfdaten des Ger\u00E4ts); die Tabelle beginnt in "
         "Zeile " +
         IntegerText(skipped + 1) + (header ? " mit ihrer Kopfzeile" : " mit ihrer ersten Zeile") +
         ", getrennt durch " + std::string(separatorName) + ".";
}

std::string NoTableHint(std::string_view wanted, Language language) {
  return ReaderMessage(ReaderText::kNoTable, language, {wanted});
}

// ---- Columns by name ------------------------------------------------------------------------

bool HeaderNamesXyz(const std::vector<std::string>& fields) {
  // Counts instead of flags, so that a header with two X columns is refused as ambiguous, not
  // settled in favour of one of them.
  int found[3] = {0, 0, 0};
  for (const std::string& field : fields) {
    const std::string_view name = ColumnName(field);
    if (name.size() != 1) continue;
    const char c = AsciiLower(name[0]);
    if (c >= 'x' && c <= 'z') ++found[c - 'x'];
  }
  return found[0] == 1 && found[1] == 1 && found[2] == 1;
}

// Call it only after HeaderNamesXyz has accepted the fields; a missing name would leave its entry
// at 0, which is a real column. "id;Z;X [-];Y" gives values {2, 3, 1} and carries column 0. The
// names keep their units.
TableColumns XyzColumns(const std::vector<std::string>& fields) {
  TableColumns columns;
  columns.named = true;
  columns.fieldCount = static_cast<std::int64_t>(fields.size());
  columns.values.assign(3, 0);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::string_view name = ColumnName(fields[k]);
    const char c = name.size() == 1 ? AsciiLower(name[0]) : '\0';
    if (c >= 'x' && c <= 'z') {
      columns.values[static_cast<std::size_t>(c - 'x')] = static_cast<int>(k);
      columns.valueNames.resize(3);
      columns.valueNames[static_cast<std::size_t>(c - 'x')] = TrimBlanks(fields[k]);
    } else {
      columns.carried.push_back(static_cast<int>(k));
      columns.carriedNames.emplace_back(TrimBlanks(fields[k]));
    }
  }
  return columns;
}

// One pass in which band is the index of the next band expected. Fields naming no wavelength are
// carried wherever they stand. After a mismatch, columns holds only the bands matched so far, so
// test the returned check before using it.
BandCheck BandColumns(const std::vector<std::string>& fields, bool decimalComma,
                      std::span<const double> bandNm, TableColumns& columns) {
  columns = TableColumns{};
  columns.named = true;
  columns.fieldCount = static_cast<std::int64_t>(fields.size());
  BandCheck check;
  std::size_t band = 0;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::optional<double> named = BandNameWavelength(fields[k], decimalComma);
    if (!named) {
      columns.carried.push_back(static_cast<int>(k));
      columns.carriedNames.emplace_back(TrimBlanks(fields[k]));
      continue;
    }
    // Later bands are passed over so that check keeps describing the first difference, while the
    // loop goes on collecting carried columns.
    if (check.mismatch != BandMismatch::kNone) continue;
    check.column = static_cast<std::int64_t>(k + 1);
    check.columnText = TrimBlanks(fields[k]);
    const double nm = *named;
    check.namedNm = nm;
    // Must come before bandNm[band] is read, which would lie past the end once all bands are
    // matched.
    if (band == bandNm.size()) {
      check.mismatch = BandMismatch::kExtra;
      continue;
    }
    if (IsSensorBand(nm, bandNm[band])) {
      columns.values.push_back(static_cast<int>(k));
      columns.valueNames.emplace_back(TrimBlanks(fields[k]));
      ++band;
      continue;
    }
    // Another band of the sensor here: the order differs; else a wavelength it has not.
    check.band = static_cast<int>(band + 1);
    check.bandNm = bandNm[band];
    // For bands 450, 550 and 650 nm, a header with 450 and 650 fails at its second band: 550 is
    // expected, but 650 belongs to the sensor, so the result is kOrder with band 2. With 500 in
    // that place it stays kOther.
    check.mismatch = BandMismatch::kOther;
    for (const double other : bandNm) {
      if (IsSensorBand(nm, other)) check.mismatch = BandMismatch::kOrder;
    }
  }
  // Reached only when the bands named so far all matched, so a band counts as missing only at the
  // end of the sequence; a gap further forward has already been reported as kOrder or kOther.
  if (check.mismatch == BandMismatch::kNone && band < bandNm.size()) {
    check.mismatch = BandMismatch::kMissing;
    check.band = static_cast<int>(band + 1);
    check.bandNm = bandNm[band];
  }
  return check;
}

std::string BandMismatchMessage(const BandCheck& check, std::string_view sensorName,
                                Language language) {
  // The three texts are built for every case, although each message uses only those that apply:
  // kExtra has no expected band, and kMissing no differing column.
  const std::string column = ReaderMessage(ReaderText::kHeaderColumn, language,
                                           {IntegerText(check.column),
                                            QuotedIn(check.columnText, language)});
  const std::string band = ReaderMessage(ReaderText::kSensorBand, language,
                                         {IntegerText(check.band), sensorName,
                                          NmText(check.bandNm)});
  const std::string named = NmText(check.namedNm);
  switch (check.mismatch) {
    case BandMismatch::kMissing:
      return ReaderMessage(ReaderText::kBandMissing, language, {band});
    case BandMismatch::kExtra:
      return ReaderMessage(ReaderText::kBandExtra, language, {column, named, sensorName});
    case BandMismatch::kOther:
      return ReaderMessage(ReaderText::kBandOther, language, {column, named, band});
    case BandMismatch::kOrder:
      return ReaderMessage(ReaderText::kBandOrder, language, {column, named, band});
    case BandMismatch::kNone:
      break;
  }
  return {};
}

// An empty keep means the same as "all". Names are compared exactly, case included, with the full
// header text and its unit. The kept columns follow the order of keep, not that of the table;
// where a header repeats a name, its first column is taken.
bool KeepCarriedColumns(std::string_view keep, TableColumns& columns, std::string& unknown) {
  if (keep.empty() || keep == "all") return true;
  if (keep == "none") {
    columns.carried.clear();
    columns.carriedNames.clear();
    return true;
  }
  // Works on a copy, so that a refusal leaves columns unchanged and its carried names can still be
  // listed in KeepRefusalMessage.
  TableColumns kept = columns;
  kept.carried.clear();
  kept.carriedNames.clear();
  for (const std::string& wanted : SplitFields(keep, ',')) {
    const std::string_view name = TrimBlanks(wanted);
    bool found = false;
    for (std::size_t i = 0; i < columns.carried.size() && !found; ++i) {
      if (columns.carriedNames[i] != name) continue;
      kept.carried.push_back(columns.carried[i]);
      kept.carriedNames.push_back(columns.carriedNames[i]);
      found = true;
    }
    if (!found) {
      unknown = name;
      return false;
    }
  }
  columns = std::move(kept);
  return true;
}

std::string KeepRefusalMessage(std::string_view unknown,
                               const std::vector<std::string>& carriedNames, Language language) {
  std::string names;
  for (const std::string& carried : carriedNames) {
    names += (names.empty() ? "" : ", ") + QuotedIn(carried, language);
  }
  return ReaderMessage(
      ReaderText::kKeepUnknown, language,
      {QuotedIn(unknown, language),
       names.empty() ? std::string(ReaderTextOf(ReaderText::kKeepHasNone, language))
                     : ReaderMessage(ReaderText::kKeepHas, language, {names})});
}

// Reads only as far as the search needs to decide. When no table start is found, the default
// layout with found false is returned.
TableLayout RecogniseTableLayout(std::string_view text, SeparatorChoice given,
                                 const NamesColumns& namesColumns) {
  TableLayout layout;
  TableStartSearch search(given, namesColumns);
  std::istringstream in{std::string(text)};
  LineReader lines;
  std::int64_t number = 0;
  while (search.state() == TableStartSearch::State::kSearching && ReadLineText(in, lines)) {
    std::string_view line = lines.text;
    if (number == 0) {
      // A UTF-16 text cannot be split as bytes, so it is reported as having no table.
      if (ByteOrderMarkOf(line) == ByteOrderMark::kUtf16) return layout;
      // Done for the first line only; the mark would otherwise become part of the first field and
      // hide a number or a column name.
      line = WithoutUtf8ByteOrderMark(line);
    }
    search.Add(++number, line, lines.tooLong, lines.ended);
  }
  // A short text can run out while the search is still undecided; this turns that into kGivenUp
  // and leaves a found start alone.
  search.End();
  if (search.state() != TableStartSearch::State::kFound || search.held().empty()) return layout;
  const TableStartSearch::Held& first = search.held().front();
  layout.found = true;
  layout.firstLine = first.number;
  layout.skippedLines = search.skippedLines();
  layout.header = search.startsWithHeader();
  // Taken from the table's own first line, not the text's: tabs in the skipped lines have no
  // influence.
  layout.separator = TableSeparator(first.text, given);
  layout.separatorName = SeparatorName(layout.separator, first.text);
  return layout;
}

}  // namespace xyzwsv
