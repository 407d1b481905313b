/*
 * Adds uncertainty to a batch table: it finds the input columns in a header, computes one line's
 * result and appends the extra output columns. A recognised header becomes a TableColumns whose
 * values come in the order of kUncertaintyInputNames, and LineUncertainty relies on that order
 * when it splits a line by position. Its result then goes to AppendUncertaintyFields, while a row
 * without results gets AppendEmptyUncertaintyFields. The header and both row writers must produce
 * the same columns in the same order, each field preceded by its separator so that it continues a
 * row already begun.
 */
#include "batch/uncertainty_columns.h"

#include <cmath>
#include <span>

#include "colorimetry/characterisation.h"
#include "text/ascii_text.h"
#include "text/integer_text.h"
#include "text/number_text.h"
#include "uncertainty/uncertainty_fields.h"

namespace xyzwsv {

namespace {

// The column of each name of `names` in `fields` (-1: none); false when one is named twice.
bool FindNamedColumns(const std::vector<std::string>& fields,
                      std::span<const std::string_view> names, int* columns) {
  // The callers pass uninitialised arrays, so every slot is set before the search can return
  // early.
  for (std::size_t n = 0; n < names.size(); ++n) columns[n] = -1;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::string_view name = ColumnName(fields[k]);
    for (std::size_t n = 0; n < names.size(); ++n) {
      if (!EqualsIgnoringAsciiCase(name, names[n])) continue;
      // A repeated name rejects the whole header, even when it is one of the optional
      // correlations.
      if (columns[n] >= 0) return false;
      columns[n] = static_cast<int>(k);
    }
  }
  return true;
}

// How many of the input names a header names: 9, 6 or 0 (not X, Y, Z and the uncertainties).
int NamedUncertaintyValues(const std::vector<std::string>& fields, int* columns) {
  if (!FindNamedColumns(fields, kUncertaintyInputNames, columns)) return 0;
  for (int n = 0; n < kUncertaintyValues; ++n) {
    if (columns[n] < 0) return 0;
  }
  // Correlations count only as a full set of three: with rXY alone the answer is 6, and rXY is
  // then carried like any unrelated column.
  const bool correlations = columns[6] >= 0 && columns[7] >= 0 && columns[8] >= 0;
  return correlations ? kCorrelatedUncertaintyValues : kUncertaintyValues;
}

// Each field is preceded by its separator, so `count` separators make `count` empty fields.
void AppendEmpty(std::string& out, std::size_t count, char separator) {
  out.append(count, separator);
}

}  // namespace

bool HeaderNamesUncertainty(const std::vector<std::string>& fields) {
  int columns[kCorrelatedUncertaintyValues];
  return NamedUncertaintyValues(fields, columns) > 0;
}

TableColumns UncertaintyColumns(const std::vector<std::string>& fields) {
  int named[kCorrelatedUncertaintyValues];
  const int count = NamedUncertaintyValues(fields, named);
  TableColumns columns;
  columns.named = true;
  columns.fieldCount = static_cast<std::int64_t>(fields.size());
  // Follows the order of the names, not of the header: "uX,X,Y,Z,uY,uZ,rXY,Name" gives values 1,
  // 2, 3, 0, 4, 5 and carries 6 and 7. With a count of 0 nothing is picked and every column is
  // carried.
  for (int n = 0; n < count; ++n) {
    columns.values.push_back(named[n]);
    columns.valueNames.emplace_back(TrimBlanks(fields[static_cast<std::size_t>(named[n])]));
  }
  for (std::size_t k = 0; k < fields.size(); ++k) {
    bool value = false;
    for (const int column : columns.values) value = value || column == static_cast<int>(k);
    if (value) continue;
    columns.carried.push_back(static_cast<int>(k));
    columns.carriedNames.emplace_back(TrimBlanks(fields[k]));
  }
  return columns;
}

std::string UncertaintyValuesText(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    if (n > 0) text += ", ";
    text += kUncertaintyInputNames[n];
  }
  return text;
}

std::string BatchUncertaintyProblemText(BatchUncertaintyProblem problem,
                                        UncertaintyRefusal refusal) {
  switch (problem) {
    case BatchUncertaintyProblem::kNegativeU:
      return "Eine Standardunsicherheit ist negativ; uX, uY, uZ m\u00FCssen >= 0 sein.";
    case BatchUncertaintyProblem::kCorrelationRange:
      return "Eine Korrelation liegt au\u00DFerhalb von -1 bis 1.";
    case BatchUncertaintyProblem::kRefused:
      // The refusal matters only here; the other problems ignore it.
      return std::string(UncertaintyRefusalText(refusal));
    case BatchUncertaintyProblem::kNone:
      break;
  }
  return {};
}

BatchUncertaintyProblem LineUncertainty(const double* values, int count, std::int64_t lineNumber,
                                        const BatchUncertainty& settings,
                                        const ColourReference& reference,
                                        ColourUncertainty& result) {
  // Clears what an earlier line may have left, since the caller can reuse one result.
  result = ColourUncertainty{};
  const double* u = values + 3;
  const double none[3] = {0, 0, 0};
  // Six values hold no correlations, so reading values + 6 would run past them; zeros stand in.
  const double* r = count >= kCorrelatedUncertaintyValues ? values + 6 : none;
  BatchUncertaintyProblem problem = BatchUncertaintyProblem::kNone;
  // Checks go axis by axis and stop at the first problem: with rXY = 2 and uY = -1 the correlation
  // is reported, because index 0 is tested before index 1. Exactly -1, 0 and 1 pass as
  // correlations, and 0 as an uncertainty.
  for (int i = 0; i < 3; ++i) {
    if (u[i] < 0) {
      problem = BatchUncertaintyProblem::kNegativeU;
      break;
    }
    if (r[i] < -1 || r[i] > 1) {
      problem = BatchUncertaintyProblem::kCorrelationRange;
      break;
    }
  }
  if (problem != BatchUncertaintyProblem::kNone) {
    // The row still shows the colour's results.
    Characterise(values[0], values[1], values[2], reference, result.estimate);
    return problem;
  }
  UncertaintyRequest request = UncertaintyRequestFor(UncertaintyInput::kTristimulus, values, u, r);
  request.method = settings.method;
  request.trials = settings.trials;
  // Seeding by line number rather than by processing order keeps a row's draws independent of how
  // lines are shared among threads.
  request.stream = {settings.seed, static_cast<std::uint64_t>(lineNumber)};
  request.reference = &reference;
  return PropagateUncertainty(request, result) ? BatchUncertaintyProblem::kNone
                                               : BatchUncertaintyProblem::kRefused;
}

std::vector<std::string_view> UncertaintyColumnNames() {
  std::vector<std::string_view> names;
  // Starts at uX, index 3, and always lists the three correlations, so the column count is the
  // same for 6 and 9 input values.
  for (int n = 3; n < kCorrelatedUncertaintyValues; ++n) names.push_back(kUncertaintyInputNames[n]);
  for (const UncertaintyField& field : kUncertaintyFields) names.emplace_back(field.name);
  for (const char* name :
       {"fu_likely", "p_fu_likely", "fu_set", "method", "limit", "trials", "linear_agrees"}) {
    names.emplace_back(name);
  }
  return names;
}

void AppendUncertaintyHeader(std::string& out, const CsvFormat& format) {
  for (const std::string_view name : UncertaintyColumnNames()) {
    out.push_back(format.separator);
    out += name;
  }
}

namespace {

// The uncertainties and correlations read (0 for correlations not given; empty when none read).
void AppendInputs(std::string& out, const double* values, int count, const CsvFormat& format) {
  for (int n = 3; n < kCorrelatedUncertaintyValues; ++n) {
    out.push_back(format.separator);
    // With a count of 0, `values` is not read and the six fields stay empty.
    if (count == 0) continue;
    AppendCsvNumber(out, n < count ? values[n] : 0.0, format);
  }
}

// The 7 counts the names listed after the fields in UncertaintyColumnNames; a column added there
// must be added here and in AppendUncertaintyFields, or rows no longer line up with the header.
constexpr std::size_t kResultColumns = kUncertaintyFieldCount + 7;

}  // namespace

void AppendUncertaintyFields(std::string& out, const double* values, int count,
                             const ColourUncertainty& result, const CsvFormat& format) {
  AppendInputs(out, values, count, format);
  for (const UncertaintyField& field : kUncertaintyFields) {
    out.push_back(format.separator);
    AppendCsvNumber(out, result.*field.member, format);
  }
  const char separator = format.separator;
  out.push_back(separator);
  out += IntegerText(result.fuLikely);
  out.push_back(separator);
  // fuLikely doubles as the index into the probabilities, so it must be a valid class here.
  AppendCsvNumber(out, result.fuProbability[static_cast<std::size_t>(result.fuLikely)], format);
  out.push_back(separator);
  bool first = true;
  for (int k = 0; k < kFuClassSlots; ++k) {
    // Bit k stands for class k: a set of binary 1100 is written as "2 3". Blanks keep the list
    // within one field.
    if ((result.fuSet & (1u << k)) == 0) continue;
    if (!first) out.push_back(' ');
    out += IntegerText(k);
    first = false;
  }
  out.push_back(separator);
  out += UncertaintyMethodName(result.method);
  out.push_back(separator);
  out += LinearLimitName(result.limit);
  out.push_back(separator);
  out += IntegerText(static_cast<std::int64_t>(result.trials));
  out.push_back(separator);
  // A negative value leaves the last field empty; its separator is already written, so the column
  // remains.
  if (result.linearAgrees >= 0) out += IntegerText(result.linearAgrees);
}

void AppendEmptyUncertaintyFields(std::string& out, const double* values, int count,
                                  const CsvFormat& format) {
  AppendInputs(out, values, count, format);
  AppendEmpty(out, kResultColumns, format.separator);
}

}  // namespace xyzwsv
