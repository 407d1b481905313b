#pragma once

#include <istream>
#include <ostream>

#include <string>

#include "batch/batch_messages.h"
#include "batch/batch_reader.h"
#include "batch/csv_format.h"
#include "batch/table_layout.h"
#include "batch/uncertainty_columns.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/forel_ule_tables.h"

namespace xyzwsv {

// Characterises every colour of `in` (see batch_reader.h for the accepted lines) and writes
// the CSV header and one row per line (see batch_writer.h) to `out`, in input order. A
// malformed line gives a row with ok 0 and a message naming its line number, plus that
// message on `err`. Rows are collected in a buffer of bounded size, so memory stays flat,
// and everything made so far is written whenever the input makes the run wait. A write error
// of the output ends the run at once: nothing more is read. Returns 0 when every line held a
// colour, 1 after a malformed line, a read error of the input or a write error of the
// output (the last two reported on `err`), and 1 with nothing written to `out` for input in
// UTF-16.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err);
// The same with `threads` threads characterising and formatting the rows (1: all on the
// calling thread, and no thread is started): reading stays on the calling thread and in
// order, and the output, the messages and the status are byte for byte those of one thread.
// At most 64 threads compute at once (what is in flight is bounded for the whole run); a
// thread that cannot be started is left out, said once on `err`, and the run goes on with
// those that started, or on the calling thread alone.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads);
// Band reflectances of `sensor` instead of X, Y, Z (sensor nullptr: X, Y, Z): each line holds
// the sensor's bands in band order; its row holds the X, Y, Z they give (sensor_route.h),
// alpha corrected by the sensor's polynomial and fu from it. A line with another number of
// values is malformed; a header naming other bands refuses the input with nothing written to
// `out` (batch_reader.h) and status 1.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads,
             const SensorTable* sensor);
// X, Y, Z characterised against `reference` (colour_reference.h: another white point or
// observer); the rows are those of the default for DefaultColourReference(), byte for byte.
// `sensor` (whose hue angle is defined around E with the 1931 observer) with the default only.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads,
             const SensorTable* sensor, const ColourReference& reference);

// How a user's file is read and the CSV written (the defaults give the rows above):
// `separator` fixes the input's separator (table_layout.h); `keep` the carried columns of a
// named table ("all", "none" or names separated by commas); `format` the output (csv_format.h).
// Lines before the table are skipped, said on `err`; a named table's carried columns come
// before the result columns, in header and rows. A row with an empty or NaN value is the
// missing-value outcome (ok 0), which alone leaves the status 0. A header naming other bands
// than the sensor's, or --keep naming no column of it, refuses the input with nothing written.
// `uncertainty.on` (--uncertainty, X, Y, Z only): each line holds the values' standard
// uncertainties too, and each row adds the uncertainty of every result (uncertainty_columns.h);
// a line whose uncertainty cannot be given (a negative u, a correlation beyond -1 .. 1,
// correlations that contradict each other) keeps its result, its message says why, and it
// counts as a malformed line.
struct BatchOptions {
  SeparatorChoice separator = SeparatorChoice::kRecognised;
  std::string keep = "all";
  CsvFormat format;
  BatchUncertainty uncertainty;
};
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads,
             const SensorTable* sensor, const ColourReference& reference,
             const BatchOptions& options);

// For a reader of its own (the Python package's read_table, the page): the German message of
// a malformed line of `input`'s table ("Zeile 3: 2 Felder, erwartet 3 (X, Y, Z)."), and why
// StartBatchTable refused the input (UTF-16, a header naming other bands, --keep naming no
// column), empty when it did not.
// In English for the Python package.
std::string MalformedLineMessage(const BatchEntry& entry, const SensorTable* sensor,
                                 const BatchInput& input, Language language = Language::kGerman);
std::string TableRefusalMessage(const BatchInput& input, const SensorTable* sensor,
                                Language language = Language::kGerman);

}  // namespace xyzwsv
