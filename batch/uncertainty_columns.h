#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_format.h"
#include "batch/table_layout.h"
#include "colorimetry/colour_reference.h"
#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {

/*
 * batch --uncertainty: each line holds a colour with the standard uncertainties of X, Y, Z
 * and optionally their correlations, and its row adds the uncertainty of every result.
 *
 * Input: X, Y, Z, uX, uY, uZ[, rXY, rXZ, rYZ] (6 or 9 numbers a line, as the table's first
 * row has; correlations 0 without them), or by name from a header naming these columns (each
 * once, any case, a unit in brackets allowed; the other columns carried as ever).
 * Output: the usual row, then the inputs' uncertainties, then one column per field of
 * uncertainty/uncertainty_fields.h, then fu_likely, p_fu_likely, fu_set (the classes of the
 * smallest set holding 95 %, separated by blanks), method, limit, trials and linear_agrees.
 * Trial t of the line numbered n draws from the stream (seed, n), so a row's digits are those
 * of `xyzwsv-cli uncertainty --seed S --row n` for the same colour, whatever the threads.
 */

// --uncertainty with --method, --trials and --seed.
struct BatchUncertainty {
  bool on = false;
  UncertaintyMethod method = UncertaintyMethod::kAuto;
  std::uint64_t trials = 0;  // 0: adaptive
  std::uint64_t seed = 0;
};

// The input columns by name: X, Y, Z, the uncertainties, then the correlations.
inline constexpr std::string_view kUncertaintyInputNames[] = {"X",  "Y",   "Z",   "uX", "uY",
                                                              "uZ", "rXY", "rXZ", "rYZ"};
inline constexpr int kUncertaintyValues = 6;  // without correlations
inline constexpr int kCorrelatedUncertaintyValues = 9;

// Whether a header names X, Y, Z, uX, uY, uZ (each once); `columns` then picks them, with
// rXY, rXZ, rYZ as well when it names those three too.
bool HeaderNamesUncertainty(const std::vector<std::string>& fields);
TableColumns UncertaintyColumns(const std::vector<std::string>& fields);

// What the values of a line describe: "X, Y, Z, uX, uY, uZ" (and the correlations for 9).
std::string UncertaintyValuesText(int count);

// Why a line's uncertainty could not be given; the text is German.
enum class BatchUncertaintyProblem : std::uint8_t {
  kNone,
  kNegativeU,
  kCorrelationRange,
  kRefused
};
std::string BatchUncertaintyProblemText(BatchUncertaintyProblem problem,
                                        UncertaintyRefusal refusal);

// The uncertainty of a line's `count` values (6 or 9) on line `lineNumber`. result.estimate
// holds the characterisation of X, Y, Z whatever the problem, for the row to show.
BatchUncertaintyProblem LineUncertainty(const double* values, int count, std::int64_t lineNumber,
                                        const BatchUncertainty& settings,
                                        const ColourReference& reference,
                                        ColourUncertainty& result);

// The names of the further columns, in order: the input's uncertainties and correlations,
// then the results' uncertainties and the water colour's likely classes.
std::vector<std::string_view> UncertaintyColumnNames();
// The header's further columns, each after the format's separator.
void AppendUncertaintyHeader(std::string& out, const CsvFormat& format);
// A row's further fields: the values' uncertainties and correlations, then the results.
void AppendUncertaintyFields(std::string& out, const double* values, int count,
                             const ColourUncertainty& result, const CsvFormat& format);
// The further fields of a row without results: the values' uncertainties as read (`count` 0:
// none read), the others empty.
void AppendEmptyUncertaintyFields(std::string& out, const double* values, int count,
                                  const CsvFormat& format);

}  // namespace xyzwsv
