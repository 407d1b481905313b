// Where a colour list's table starts and which columns it names (batch_reader.h,
// table_layout.h): read once before the first row, beside the line-by-line reading.
#include "batch/batch_reader.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/band_wavelength.h"
#include "batch/csv_line.h"
#include "batch/table_layout.h"
#include "batch/uncertainty_columns.h"

namespace xyzwsv {

namespace {

// The columns a header names: X, Y, Z, or the sensor's bands (any band named at all, so that
// a header naming other bands is refused rather than read positionally).
NamesColumns WantedColumns(const BatchInput& input) {
  if (input.uncertainty) {
    return
        [](const std::vector<std::string>& fields, char) { return HeaderNamesUncertainty(fields); };
  }
  if (input.bandNm.empty()) {
    return [](const std::vector<std::string>& fields, char) { return HeaderNamesXyz(fields); };
  }
  return [](const std::vector<std::string>& fields, char separator) {
    for (const std::string& field : fields) {
      if (BandNameWavelength(field, DecimalCommaWith(separator))) return true;
    }
    return false;
  };
}

// The table's header: the columns it names (none for a header such as "A,B,C", which is
// skipped as always), refused bands, and --keep. True when it names the columns.
bool ReadHeader(BatchInput& input, std::string_view line) {
  const char separator = LineSeparator(line, input.separator);
  const std::vector<std::string> fields = SplitFields(line, separator);
  TableColumns columns;
  if (input.uncertainty) {
    if (!HeaderNamesUncertainty(fields)) return false;
    columns = UncertaintyColumns(fields);
    input.fieldsPerLine = static_cast<int>(columns.values.size());
  } else if (input.bandNm.empty()) {
    if (!HeaderNamesXyz(fields)) return false;
    columns = XyzColumns(fields);
  } else {
    if (!WantedColumns(input)(fields, separator)) return false;
    input.bandCheck = BandColumns(fields, DecimalCommaWith(separator), input.bandNm, columns);
    if (input.bandCheck.mismatch != BandMismatch::kNone) {
      input.bandsRefused = true;
      return true;
    }
  }
  if (!KeepCarriedColumns(input.keep, columns, input.keepUnknown)) {
    input.keepRefused = true;
    input.columns = std::move(columns);  // their names, for the message
    return true;
  }
  // X, Y, Z (or the bands) in order and nothing besides: read as a table without names, by the
  // quick reading, as before.
  bool inOrder = columns.fieldCount == input.fieldsPerLine;
  for (std::size_t i = 0; i < columns.values.size(); ++i) {
    inOrder = inOrder && columns.values[i] == static_cast<int>(i);
  }
  if (!(inOrder && columns.carried.empty())) input.columns = std::move(columns);
  return true;
}

// Without a header naming them, a table of uncertainties holds as many values a line as its
// first row: 9 with the correlations, else 6.
int UncertaintyValuesOfFirstRow(const BatchInput& input) {
  if (input.nextPending < input.pending.size()) {
    const std::string& row = input.pending[input.nextPending].text;
    if (SplitFields(row, LineSeparator(row, input.separator)).size() ==
        static_cast<std::size_t>(kCorrelatedUncertaintyValues)) {
      return kCorrelatedUncertaintyValues;
    }
  }
  return kUncertaintyValues;
}

}  // namespace

void StartBatchTable(BatchInput& input) {
  if (input.started || !input.in) return;
  input.started = true;
  TableStartSearch search(input.separatorChoice, WantedColumns(input));
  while (search.state() == TableStartSearch::State::kSearching &&
         ReadLineText(*input.in, input.lines)) {
    std::string_view line = input.lines.text;
    if (input.lineNumber == 0) {
      const ByteOrderMark mark = ByteOrderMarkOf(line);
      if (mark == ByteOrderMark::kUtf16) {
        input.utf16 = true;
        return;
      }
      line = WithoutUtf8ByteOrderMark(line);
      // A byte order mark and nothing else is an empty file, not an empty line.
      if (mark == ByteOrderMark::kUtf8 && line.empty() && !input.lines.ended) break;
    }
    ++input.lineNumber;
    search.Add(input.lineNumber, line, input.lines.tooLong, input.lines.ended);
  }
  search.End();
  input.pending = search.held();
  if (input.pending.empty()) return;
  const TableStartSearch::Held& first = input.pending.front();
  input.separator = TableSeparator(first.text, input.separatorChoice);
  input.separatorName = SeparatorName(input.separator, first.text);
  bool header = false;
  if (search.state() == TableStartSearch::State::kFound) {
    input.tableFound = true;
    input.skippedLines = search.skippedLines();
    header = search.startsWithHeader();
  } else {
    // No table: read from the first line as before, a first line of words as its header.
    header = !first.tooLong &&
             IsHeaderFields(first.text,
                            SplitFields(first.text, LineSeparator(first.text, input.separator)));
  }
  input.startsWithHeader = header;
  bool named = false;
  if (header) {
    named = ReadHeader(input, first.text);
    input.nextPending = 1;
  }
  if (input.uncertainty && !named) input.fieldsPerLine = UncertaintyValuesOfFirstRow(input);
}

}  // namespace xyzwsv
