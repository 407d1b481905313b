#include "batch/batch_command.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "batch/batch_messages.h"
#include "batch/batch_reader.h"
#include "batch/batch_writer.h"
#include "batch/carried_columns.h"
#include "batch/ordered_chunks.h"
#include "batch/row_output.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/sensor_route.h"
#include "text/integer_text.h"
#include "text/quoted_excerpt.h"
#include "text/shortest_number.h"

namespace xyzwsv {
namespace {

// Rows and messages are written once either buffer holds this many bytes.
constexpr std::size_t kWriteThreshold = 64 * 1024;

// Writes the messages gathered so far to `err` and empties their buffer. (Rows go through
// WriteRows, which writes whole rows only.)
void WriteMessages(std::string& messages, std::ostream& err) {
  err.write(messages.data(), static_cast<std::streamsize>(messages.size()));
  messages.clear();
}

static_assert(kMaxSensorBands <= kMaxBatchFields, "a line must hold every band of a sensor");

// Wavelengths as "443, 490, 560 nm", each in its shortest text.
std::string WavelengthList(std::span<const double> nm) {
  std::string text;
  for (std::size_t i = 0; i < nm.size(); ++i) {
    if (i > 0) text += ", ";
    char number[kShortestNumberRoom];
    text.append(number, WriteShortestNumber(number, nm[i]));
  }
  return text + " nm";
}

// What a line holds: "X, Y, Z" (with their uncertainties) or the sensor's bands.
std::string ExpectedValues(const SensorTable* sensor, const BatchInput& input, Language language) {
  if (input.uncertainty) return UncertaintyValuesText(input.fieldsPerLine);
  if (sensor == nullptr) return "X, Y, Z";
  return ReaderMessage(
      ReaderText::kBandReflectances, language,
      {WavelengthList(std::span<const double>(sensor->bandNm, sensor->bandCount)), sensor->name});
}

// What a run shares with every row it makes.
struct RowContext {
  const SensorTable* sensor = nullptr;
  const ColourReference& reference;
  const BatchInput& input;
  const CsvFormat& format;
  const BatchUncertainty& uncertainty;
};

// Where the table's layout explains a count of fields: its separator when not the usual one
// (a tab, or one given), the header's columns in a named table.
std::string LayoutClause(const BatchInput& input, Language language) {
  std::string clause;
  if (input.columns.named) clause += ReaderTextOf(ReaderText::kAsHeader, language);
  if (input.separator != SeparatorChoice::kRecognised) {
    // A separator of the whole table: named without a line.
    clause += ReaderMessage(ReaderText::kSeparatedBy, language,
                            {SeparatorName(input.separator, {}, language)});
  }
  return clause;
}

}  // namespace

namespace {

// The header's name of a value column that holds no number, in a named table: " (Y [-])".
std::string ColumnOf(const BatchEntry& entry, const BatchInput& input) {
  const TableColumns& columns = input.columns;
  for (std::size_t i = 0; columns.named && i < columns.values.size(); ++i) {
    if (columns.values[i] + 1 == entry.badField && i < columns.valueNames.size()) {
      return " (" + columns.valueNames[i] + ")";
    }
  }
  return {};
}

}  // namespace

std::string MalformedLineMessage(const BatchEntry& entry, const SensorTable* sensor,
                                 const BatchInput& input, Language language) {
  const std::int64_t expected =
      input.columns.named ? input.columns.fieldCount : input.fieldsPerLine;
  std::string message = LinePlace(entry.lineNumber, language);
  switch (entry.problem) {
    case BatchProblem::kBlank:
      message += ReaderMessage(ReaderText::kBlankExpecting, language,
                               {ExpectedValues(sensor, input, language)});
      break;
    case BatchProblem::kFieldCount:
      message +=
          ReaderMessage(ReaderText::kFieldCount, language,
                        {FieldCountText(entry.fieldCount, language), IntegerText(expected),
                         LayoutClause(input, language), ExpectedValues(sensor, input, language)});
      break;
    case BatchProblem::kNotANumber:
      message +=
          NotANumberMessage(ReaderMessage(ReaderText::kField, language,
                                          {IntegerText(entry.badField) + ColumnOf(entry, input)}),
                            entry.badText, language);
      break;
    case BatchProblem::kTooLong:
      message += ReaderTextOf(ReaderText::kTooLong, language);
      break;
    case BatchProblem::kNone:
      break;
  }
  return message;
}

std::string TableRefusalMessage(const BatchInput& input, const SensorTable* sensor,
                                Language language) {
  if (input.utf16) return std::string(ReaderTextOf(ReaderText::kUtf16, language));
  if (input.bandsRefused && sensor != nullptr) {
    return LinePlace(input.skippedLines + 1, language) +
           BandMismatchMessage(input.bandCheck, sensor->name, language) +
           std::string(ReaderTextOf(ReaderText::kInputNotRead, language));
  }
  if (input.keepRefused) {
    return KeepRefusalMessage(input.keepUnknown, input.columns.carriedNames, language);
  }
  return {};
}

namespace {

// The row of one entry appended to `rows`: a named table's carried fields first; for a
// malformed line also its message to `errors`. True for a malformed line. Headers give
// nothing. With a sensor, the entry's values are its band reflectances and the row holds the
// X, Y, Z they give. A missing value (NaN) gives the missing-value outcome, no message.
bool AppendEntryRow(const BatchEntry& entry, const RowContext& context, Characterisation& rec,
                    std::string& rows, std::string& errors);

// With --uncertainty: the row of an entry with the uncertainty of every result after the
// usual fields (their row's line end moved behind them).
bool AppendUncertaintyRow(const BatchEntry& entry, const RowContext& context, std::string& rows,
                          std::string& errors) {
  const CsvFormat& format = context.format;
  const int count = context.input.fieldsPerLine;
  bool ready = entry.kind == BatchEntryKind::kColour;
  for (int i = 0; ready && i < count; ++i) ready = !std::isnan(entry.values[i]);
  if (!ready) {
    // A malformed line or a missing value: the usual row, the uncertainties as far as read.
    Characterisation rec;
    const bool malformed = AppendEntryRow(entry, context, rec, rows, errors);
    rows.pop_back();
    AppendEmptyUncertaintyFields(rows, entry.values, malformed ? 0 : count, format);
    rows.push_back('\n');
    return malformed;
  }
  ColourUncertainty result;
  const BatchUncertaintyProblem problem = LineUncertainty(
      entry.values, count, entry.lineNumber, context.uncertainty, context.reference, result);
  for (std::size_t i = 0; i < context.input.columns.carried.size(); ++i) {
    if (i < entry.carried.size()) AppendCsvField(rows, entry.carried[i], format.separator);
    rows.push_back(format.separator);
  }
  const Characterisation& estimate = result.estimate;
  if (problem != BatchUncertaintyProblem::kNone) {
    const std::string message = "Zeile " + IntegerText(entry.lineNumber) + ": " +
                                BatchUncertaintyProblemText(problem, result.refusal);
    AppendResultRow(rows, entry.values[0], entry.values[1], entry.values[2], estimate, message,
                    format);
    rows.pop_back();
    AppendEmptyUncertaintyFields(rows, entry.values, count, format);
    rows.push_back('\n');
    errors.append("xyzwsv-cli batch: ").append(message).push_back('\n');
    return true;
  }
  AppendResultRow(rows, entry.values[0], entry.values[1], entry.values[2], estimate,
                  estimate.message, format);
  rows.pop_back();
  AppendUncertaintyFields(rows, entry.values, count, result, format);
  rows.push_back('\n');
  return false;
}

bool AppendEntryRow(const BatchEntry& entry, const RowContext& context, Characterisation& rec,
                    std::string& rows, std::string& errors) {
  if (entry.kind != BatchEntryKind::kColour && entry.kind != BatchEntryKind::kMalformed) {
    return false;
  }
  const CsvFormat& format = context.format;
  const std::size_t carried = context.input.columns.carried.size();
  for (std::size_t i = 0; i < carried; ++i) {
    if (i < entry.carried.size()) AppendCsvField(rows, entry.carried[i], format.separator);
    rows.push_back(format.separator);
  }
  const SensorTable* sensor = context.sensor;
  if (entry.kind == BatchEntryKind::kColour) {
    const int count = context.input.fieldsPerLine;  // X, Y, Z (their uncertainties) or bands
    bool missing = false;
    for (int i = 0; i < count; ++i) missing = missing || std::isnan(entry.values[i]);
    double xyz[3] = {entry.values[0], entry.values[1], entry.values[2]};
    if (missing) {
      if (sensor != nullptr) xyz[0] = xyz[1] = xyz[2] = std::nan("");
      AppendMissingRow(rows, xyz, OutcomeText(Outcome::kMissingValue), format);
      return false;
    }
    if (sensor == nullptr) {
      Characterise(xyz[0], xyz[1], xyz[2], context.reference, rec);
    } else {
      CharacteriseSensorBands(*sensor, entry.values, xyz, rec);
    }
    AppendResultRow(rows, xyz[0], xyz[1], xyz[2], rec, rec.message, format);
    return false;
  }
  const std::string message = MalformedLineMessage(entry, sensor, context.input);
  AppendMalformedRow(rows, message, format);
  errors.append("xyzwsv-cli batch: ").append(message).push_back('\n');
  return true;
}

// The row of one entry, with its uncertainty when asked for; true for a malformed line.
bool AppendRow(const BatchEntry& entry, const RowContext& context, Characterisation& rec,
               std::string& rows, std::string& errors) {
  if (!context.uncertainty.on) return AppendEntryRow(entry, context, rec, rows, errors);
  if (entry.kind != BatchEntryKind::kColour && entry.kind != BatchEntryKind::kMalformed) {
    return false;
  }
  return AppendUncertaintyRow(entry, context, rows, errors);
}

// Lines per chunk handed to a worker thread (or fewer, once their texts reach
// kChunkTextBytes; a longer line makes a chunk of its own): enough work per hand-over to make
// the locking negligible. What is handed over and not yet written is bounded for the whole
// run, whatever the number of threads: at most kMaxChunksInFlight chunks, and at most
// kMaxBytesInFlight of line text and rows (each entry counted with kRowAllowance for the
// row and message it will become), so lines just under 1 MiB with 256 threads hold no more
// than a short line's run.
constexpr std::size_t kChunkLines = 1024;
constexpr std::size_t kChunkTextBytes = 256 * 1024;
constexpr int kChunksInFlightPerThread = 2;
constexpr int kMaxChunksInFlight = 64;
constexpr std::size_t kMaxBytesInFlight = 32 * 1024 * 1024;
constexpr std::size_t kRowAllowance = 512;
// Memory each worker must be able to find for its own allocations (the allocator's heap of
// the thread, its chunks' buffers) for it to be started at all.
constexpr std::size_t kHeadroomPerThread = 64 * 1024 * 1024;
// A spare chunk keeps buffers up to this size for reuse; larger ones (after a long line) are
// released, so that spare chunks hold no more than the ones in flight.
constexpr std::size_t kKeptBufferBytes = 512 * 1024;

// Lines as the reading thread found them, and the rows a worker makes of them. The reading
// thread only finds the lines and copies their texts; everything else about a line (its
// fields, its entry) is made on the worker, so that the one thread that must stay in order
// does as little as it can.
struct ChunkLine {
  std::size_t start = 0;  // where its text starts in lineText (it ends where the next starts)
  std::int64_t number = 0;
  bool tooLong = false;
};
struct BatchChunk {
  std::string lineText;  // the texts of the lines, one after the other
  std::vector<ChunkLine> lines;
  std::string rows;
  std::string errors;
  std::int64_t malformedLines = 0;
};

// The rows and messages of a chunk's lines, in their order (on a worker thread): a line's
// fields are read here, then its entry is characterised and formatted as one thread would.
void ProcessChunk(BatchChunk& chunk, const RowContext& context) {
  const RowLayout layout = RowLayoutOf(context.input);
  BatchEntry entry;
  Characterisation rec;
  const std::string_view text = chunk.lineText;
  // Room for the rows at once: grown by doubling, the buffer would be copied several times
  // into memory touched for the first time, and a first touch (a page fault) is what costs
  // most here. What is reserved and never written is never touched.
  chunk.rows.reserve(chunk.lines.size() * kRowAllowance);
  for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
    const ChunkLine& line = chunk.lines[i];
    const std::size_t end = i + 1 < chunk.lines.size() ? chunk.lines[i + 1].start : text.size();
    ReadLineEntry(TableLine{text.substr(line.start, end - line.start), line.number, line.tooLong},
                  entry, layout);
    if (AppendRow(entry, context, rec, chunk.rows, chunk.errors)) ++chunk.malformedLines;
  }
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err) {
  return RunBatch(in, out, err, 1);
}

namespace {

template <typename Buffer>
void ReleaseIfLarge(Buffer& buffer, std::size_t capacityBytes) {
  if (capacityBytes > kKeptBufferBytes) Buffer().swap(buffer);
}

void ResetChunk(BatchChunk& chunk) {
  chunk.lines.clear();
  chunk.lineText.clear();
  chunk.rows.clear();
  chunk.errors.clear();
  chunk.malformedLines = 0;
  ReleaseIfLarge(chunk.lines, chunk.lines.capacity() * sizeof(ChunkLine));
  ReleaseIfLarge(chunk.lineText, chunk.lineText.capacity());
  ReleaseIfLarge(chunk.rows, chunk.rows.capacity());
  ReleaseIfLarge(chunk.errors, chunk.errors.capacity());
}

std::size_t CountedBytes(const BatchChunk& chunk) {
  return chunk.lineText.size() + chunk.lines.size() * kRowAllowance;
}

// The output of a run: rows and messages collected in buffers and written in pieces, and
// whether writing the rows has failed (then nothing more is written, and the run stops
// reading).
struct BatchOutput {
  BatchOutput(std::ostream& rowsOut, std::ostream& messagesOut) : out(rowsOut), err(messagesOut) {}
  std::ostream& out;
  std::ostream& err;
  std::string rows;
  std::string errors;
  std::int64_t malformedLines = 0;
  std::atomic<bool> failed{false};

  // Once the output has failed, the rows and the messages of what is still in flight are
  // dropped: the run ends with the one message of the failure.
  void Write() {
    // Whole rows, even when a signal ends the program (row_output.h).
    if (!failed.load(std::memory_order_relaxed) && !rows.empty() && !WriteRows(out, rows)) {
      failed.store(true);
    }
    rows.clear();
    if (failed.load(std::memory_order_relaxed)) errors.clear();
    WriteMessages(errors, err);
  }
  // Written as soon as a buffer is full.
  void WriteWhenFull() {
    if (rows.size() >= kWriteThreshold || errors.size() >= kWriteThreshold) Write();
  }
  // Everything so far, down to the output itself: the input makes the run wait.
  void WriteAll() {
    Write();
    if (!failed.load(std::memory_order_relaxed)) {
      out.flush();
      if (!out) failed.store(true);
    }
    err.flush();
  }
};

std::string ThreadsMessage(int started, int wanted) {
  return "xyzwsv-cli batch: Nur " + IntegerText(started) + " von " + IntegerText(wanted) +
         " Threads lie\u00DFen sich starten; es wird mit " +
         (started == 0 ? std::string("dem Haupt-Thread allein") : IntegerText(started)) +
         " weitergerechnet.\n";
}

// The whole run on the calling thread.
void RunOnOneThread(BatchInput& input, const RowContext& context, BatchOutput& output) {
  // Nothing before the first line: input in UTF-16 leaves the output empty.
  input.lines.beforeWaiting = [&input, &output] {
    if (input.lineNumber > 0) output.WriteAll();
  };
  BatchEntry entry;
  Characterisation rec;
  while (!output.failed.load(std::memory_order_relaxed) &&
         ReadBatchEntry(input, entry) != BatchEntryKind::kEnd) {
    if (AppendRow(entry, context, rec, output.rows, output.errors)) ++output.malformedLines;
    output.WriteWhenFull();
  }
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads) {
  return RunBatch(in, out, err, threads, nullptr);
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads,
             const SensorTable* sensor) {
  return RunBatch(in, out, err, threads, sensor, DefaultColourReference());
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads,
             const SensorTable* sensor, const ColourReference& reference) {
  return RunBatch(in, out, err, threads, sensor, reference, BatchOptions{});
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads,
             const SensorTable* sensor, const ColourReference& reference,
             const BatchOptions& options) {
  BatchOutput output(out, err);
  output.rows.reserve(kWriteThreshold + 1024);
  // Messages of malformed lines go to `err` through a buffer as well: a million empty
  // lines cost a million rows, not a million writes to an unbuffered stream.

  BatchInput input;
  input.in = &in;
  input.separatorChoice = options.separator;
  input.keep = options.keep;
  if (options.uncertainty.on && sensor == nullptr) {
    input.uncertainty = true;
    input.fieldsPerLine = kUncertaintyValues;
  }
  if (sensor != nullptr) {
    input.fieldsPerLine = sensor->bandCount;
    input.bandNm = std::span<const double>(sensor->bandNm, sensor->bandCount);
  }
  const RowContext context{sensor, reference, input, options.format, options.uncertainty};
  // Standard input is tied to standard output: every read would flush it, from the reading
  // thread, while a worker writes to it. The run writes its output itself.
  struct Untie {
    std::istream& in;
    std::ostream* tied;
    ~Untie() { in.tie(tied); }
  } untie{in, in.tie(nullptr)};
  // The table's start, header and columns before any row: the header row names them.
  StartBatchTable(input);
  if (const std::string refusal = TableRefusalMessage(input, sensor); !refusal.empty()) {
    err << "xyzwsv-cli batch: " << refusal << '\n';
    return 1;
  }
  if (input.skippedLines > 0) {
    output.errors.append("xyzwsv-cli batch: ")
        .append(
            SkippedLinesMessage(input.skippedLines, input.startsWithHeader, input.separatorName))
        .push_back('\n');
  }
  output.rows.append(BatchHeader(
      options.format, OutputCarriedNames(input.columns.carriedNames, input.uncertainty)));
  if (input.uncertainty) AppendUncertaintyHeader(output.rows, options.format);
  output.rows.push_back('\n');
  if (threads <= 1) {
    RunOnOneThread(input, context, output);
  } else {
    // Reading stays here, in order; workers read the fields, characterise and format whole
    // chunks; their rows and messages join the buffers in input order, exactly as one
    // thread makes them, and are written by the worker that finishes a chunk in turn.
    auto emit = [&output](BatchChunk& chunk) {
      // A chunk's rows (about 200 KiB) usually find the buffer empty, written at the last
      // emit: then the two buffers trade places instead of the rows being copied.
      if (output.rows.empty()) {
        output.rows.swap(chunk.rows);
      } else {
        output.rows.append(chunk.rows);
      }
      output.errors.append(chunk.errors);
      output.malformedLines += chunk.malformedLines;
      output.WriteWhenFull();
      ResetChunk(chunk);
    };
    // No more workers than chunks can be in flight: any further one would never have work.
    const int workers = std::min(threads, kMaxChunksInFlight);
    OrderedChunks<BatchChunk> chunks(
        workers, kHeadroomPerThread,
        std::min(kChunksInFlightPerThread * workers, kMaxChunksInFlight), kMaxBytesInFlight,
        [&context](BatchChunk& chunk) { ProcessChunk(chunk, context); }, emit,
        [&output] { output.WriteAll(); });
    if (chunks.Workers() < workers) {
      output.errors += ThreadsMessage(chunks.Workers(), threads);
    }
    if (chunks.Workers() == 0) {
      RunOnOneThread(input, context, output);
    } else {
      BatchChunk* filling = &chunks.Fill();
      // Before the reading waits for its input, the lines read so far go to the workers, so
      // that their rows come out while the producer is slow.
      input.lines.beforeWaiting = [&] {
        if (!filling->lines.empty()) {
          chunks.Submit(CountedBytes(*filling));
          filling = &chunks.Fill();
        }
      };
      TableLine line;
      while (!output.failed.load(std::memory_order_relaxed) && ReadTableLine(input, line)) {
        if (!filling->lines.empty() &&
            (filling->lines.size() == kChunkLines ||
             filling->lineText.size() + line.text.size() > kChunkTextBytes)) {
          chunks.Submit(CountedBytes(*filling));
          filling = &chunks.Fill();
        }
        filling->lines.push_back(ChunkLine{filling->lineText.size(), line.number, line.tooLong});
        filling->lineText.append(line.text);
      }
      if (!filling->lines.empty()) chunks.Submit(CountedBytes(*filling));
      chunks.Finish();
    }
  }
  output.WriteAll();

  int status = 0;
  std::string& errors = output.errors;
  if (output.failed.load()) {
    // Nothing more was read once the output failed: the input's state says nothing then.
    errors.append("xyzwsv-cli batch: ").append(kOutputFailedMessage).push_back('\n');
    status = 1;
  } else if (in.bad()) {
    errors += "xyzwsv-cli batch: " + ReadErrorMessage(input.lineNumber) + "\n";
    status = 1;
  }
  if (output.malformedLines > 0 && !output.failed.load()) {
    errors += "xyzwsv-cli batch: " + IntegerText(output.malformedLines) +
              (output.malformedLines == 1 ? " fehlerhafte Zeile.\n" : " fehlerhafte Zeilen.\n");
    if (!input.tableFound) {
      errors +=
          "xyzwsv-cli batch: " +
          NoTableHint(input.uncertainty
                          ? "den Zahlen " + UncertaintyValuesText(kCorrelatedUncertaintyValues)
                      : sensor == nullptr
                          ? "drei Zahlen X, Y, Z"
                          : "den " + IntegerText(sensor->bandCount) +
                                " Reflexionsgraden der B\u00E4nder von " + sensor->name) +
          "\n";
    }
    status = 1;
  }
  WriteMessages(errors, err);
  err.flush();
  return status;
}

}  // namespace xyzwsv
