/*
 * Turns lines of lambda, W, S into ordinary result rows, streaming from `in` to `out`, with
 * problems reported on `err` as well. ReadBatchEntry delivers one entry at a time,
 * ColourFromContents makes X, Y, Z of its three values, and Characterise fills the record that
 * AppendResultRow writes. Rows and error texts collect in two strings, which Flush empties
 * together: at a size limit, from the reader's hook and at the end. A failed write ends the loop
 * and makes the exit status 1.
 */
#include "batch/contents_batch.h"

#include <string>

#include "batch/batch_messages.h"
#include "batch/batch_reader.h"
#include "batch/batch_writer.h"
#include "batch/row_output.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/contents_colour.h"
#include "text/integer_text.h"

namespace xyzwsv {
namespace {

// Compared after an entry's text has been added, so a buffer can exceed it by that text.
constexpr std::size_t kFlushBytes = 64 * 1024;

// For example, lineNumber 7 with fieldCount 2 gives "Zeile 7: 2 Felder, erwartet 3 (lambda, W,
// S)."
std::string LineProblem(const BatchEntry& entry) {
  std::string message = "Zeile " + IntegerText(entry.lineNumber) + ": ";
  switch (entry.problem) {
    case BatchProblem::kBlank:
      return message + "leer, erwartet lambda, W, S.";
    case BatchProblem::kFieldCount:
      return message + IntegerText(entry.fieldCount) + " Felder, erwartet 3 (lambda, W, S).";
    case BatchProblem::kNotANumber:
      return message + NotANumberMessage("Feld " + IntegerText(entry.badField), entry.badText);
    case BatchProblem::kTooLong:
      return message + std::string(kTooLongMessage);
    case BatchProblem::kNone:
      break;
  }
  return message;
}

// Writes what has collected, the rows whole even when a signal ends the program (WriteRows);
// false once the output has failed.
bool Flush(std::string& rows, std::string& errors, std::ostream& out, std::ostream& err) {
  const bool written = rows.empty() || WriteRows(out, rows);
  rows.clear();
  err.write(errors.data(), static_cast<std::streamsize>(errors.size()));
  errors.clear();
  return written && static_cast<bool>(out);
}

}  // namespace

int RunContentsBatch(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string rows(BatchHeader());
  rows.push_back('\n');
  std::string errors;
  BatchInput input;
  input.in = &in;
  bool outputFailed = false;
  // While lineNumber is 0 the header row stays in the buffer, because the first line may still
  // prove to be UTF-16, and then `out` must receive nothing.
  input.lines.beforeWaiting = [&] {
    if (input.lineNumber > 0 && !outputFailed) {
      outputFailed = !Flush(rows, errors, out, err);
    }
  };
  std::int64_t badLines = 0;
  BatchEntry entry;
  ContentsColour colour;
  Characterisation rec;
  while (!outputFailed && ReadBatchEntry(input, entry) != BatchEntryKind::kEnd) {
    std::string problem;
    if (entry.kind == BatchEntryKind::kMalformed) {
      problem = LineProblem(entry);
    } else if (entry.kind == BatchEntryKind::kColour) {
      if (ColourFromContents(entry.values[0], entry.values[1], entry.values[2], colour)) {
        Characterise(colour.X, colour.Y, colour.Z, rec);
        AppendResultRow(rows, colour.X, colour.Y, colour.Z, rec);
      } else {
        problem = "Zeile " + IntegerText(entry.lineNumber) + ": " + std::string(colour.message);
      }
    }
    // Entries of any other kind leave `problem` empty and produce no row.
    if (!problem.empty()) {
      ++badLines;
      AppendMalformedRow(rows, problem);
      errors.append("xyzwsv-cli batch: ").append(problem).push_back('\n');
    }
    if (rows.size() >= kFlushBytes || errors.size() >= kFlushBytes) {
      outputFailed = !Flush(rows, errors, out, err);
    }
  }
  // Returns ahead of the final Flush, so the buffered header is dropped.
  if (input.utf16) {
    err << "xyzwsv-cli batch: " << kUtf16Message << '\n';
    return 1;
  }
  // Flush only hands the rows to the stream; out.flush() brings a late write error to light before
  // the status is chosen.
  if (!outputFailed) outputFailed = !Flush(rows, errors, out, err) || !out.flush();
  int status = badLines > 0 ? 1 : 0;
  if (outputFailed) {
    err << "xyzwsv-cli batch: " << kOutputFailedMessage << '\n';
    status = 1;
  } else if (in.bad()) {
    err << "xyzwsv-cli batch: " << ReadErrorMessage(input.lineNumber) << '\n';
    status = 1;
  }
  if (badLines > 0 && !outputFailed) {
    err << "xyzwsv-cli batch: " << IntegerText(badLines)
        << (badLines == 1 ? " fehlerhafte Zeile.\n" : " fehlerhafte Zeilen.\n");
  }
  err.flush();
  return status;
}

}  // namespace xyzwsv
