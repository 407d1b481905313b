#include "batch/batch_command.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "batch/batch_reader.h"
#include "batch/batch_writer.h"
#include "batch/ordered_chunks.h"
#include "batch/quoted_excerpt.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/sensor_route.h"
#include "reports/integer_text.h"
#include "reports/shortest_number.h"

namespace xyzwsv {
namespace {

constexpr std::size_t kFlushSize = 64 * 1024;

void Flush(std::string& buffer, std::ostream& out) {
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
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

// What a line holds: "X, Y, Z" or the sensor's bands.
std::string ExpectedValues(const SensorTable* sensor) {
  if (sensor == nullptr) return "X, Y, Z";
  return "die Reflexionsgrade der B\u00E4nder " +
         WavelengthList(std::span<const double>(sensor->bandNm, sensor->bandCount)) + " von " +
         sensor->name;
}

std::string MalformedMessage(const BatchEntry& entry, const SensorTable* sensor) {
  const std::int64_t expected = sensor == nullptr ? 3 : sensor->bandCount;
  std::string message = "Zeile " + IntegerText(entry.lineNumber) + ": ";
  switch (entry.problem) {
    case BatchProblem::kBlank:
      message += "leer, erwartet " + ExpectedValues(sensor) + ".";
      break;
    case BatchProblem::kFieldCount:
      message += (entry.fieldCount == 1 ? std::string("1 Feld")
                                        : IntegerText(entry.fieldCount) + " Felder") +
                 ", erwartet " + IntegerText(expected) + " (" + ExpectedValues(sensor) + ").";
      break;
    case BatchProblem::kNotANumber:
      message += "Feld " + IntegerText(entry.badField) +
                 (entry.badText.empty() ? " ist leer, erwartet eine Zahl."
                                        : " ist keine Zahl: " + QuotedExcerpt(entry.badText));
      break;
    case BatchProblem::kTooLong:
      message += "l\u00E4nger als 1 MiB.";
      break;
    case BatchProblem::kNone:
      break;
  }
  return message;
}

// The row of one entry appended to `rows`; for a malformed line also its message to
// `errors`. True for a malformed line. Headers give nothing. With a sensor, the entry's values
// are its band reflectances and the row holds the X, Y, Z they give.
bool AppendEntryRow(const BatchEntry& entry, const SensorTable* sensor, Characterisation& rec,
                    std::string& rows, std::string& errors) {
  if (entry.kind == BatchEntryKind::kColour) {
    if (sensor == nullptr) {
      Characterise(entry.values[0], entry.values[1], entry.values[2], rec);
      AppendResultRow(rows, entry.values[0], entry.values[1], entry.values[2], rec);
    } else {
      double xyz[3];
      SensorXyz(*sensor, entry.values, xyz);
      CharacteriseSensorColour(*sensor, xyz[0], xyz[1], xyz[2], rec);
      AppendResultRow(rows, xyz[0], xyz[1], xyz[2], rec);
    }
    return false;
  }
  if (entry.kind != BatchEntryKind::kMalformed) return false;
  const std::string message = MalformedMessage(entry, sensor);
  AppendMalformedRow(rows, message);
  errors.append("xyzwsv-cli batch: ").append(message).push_back('\n');
  return true;
}

// Entries per chunk handed to a worker thread (or fewer, once their line texts reach
// kChunkTextBytes), and chunks out at once per thread: enough work per hand-over to make the
// locking negligible, and memory bounded however long the input and its lines are.
constexpr std::size_t kChunkEntries = 4096;
constexpr std::size_t kChunkTextBytes = 4 * 1024 * 1024;
constexpr int kChunksInFlightPerThread = 2;

// Lines as the reading thread found them, and the rows a worker makes of them.
struct BatchChunk {
  std::vector<BatchEntry> entries;
  std::string lineText;                 // the texts of the colour lines, one after the other
  std::vector<std::size_t> lineStarts;  // per entry: where its text starts in lineText
  std::string rows;
  std::string errors;
  std::int64_t malformedLines = 0;
};

// The rows and messages of a chunk's entries, in their order (on a worker thread): a colour
// line's fields are read here, then the entry is characterised and formatted as one thread
// would.
void ProcessChunk(BatchChunk& chunk, const SensorTable* sensor) {
  const int fieldsPerLine = sensor == nullptr ? 3 : sensor->bandCount;
  Characterisation rec;
  for (std::size_t i = 0; i < chunk.entries.size(); ++i) {
    BatchEntry& entry = chunk.entries[i];
    if (entry.kind == BatchEntryKind::kColour) {
      const std::size_t end =
          i + 1 < chunk.entries.size() ? chunk.lineStarts[i + 1] : chunk.lineText.size();
      ReadColourLine(
          std::string_view(chunk.lineText).substr(chunk.lineStarts[i], end - chunk.lineStarts[i]),
          entry, fieldsPerLine);
    }
    if (AppendEntryRow(entry, sensor, rec, chunk.rows, chunk.errors)) ++chunk.malformedLines;
  }
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err) {
  return RunBatch(in, out, err, 1);
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads) {
  return RunBatch(in, out, err, threads, nullptr);
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, int threads,
             const SensorTable* sensor) {
  std::string rows;
  rows.reserve(kFlushSize + 1024);
  rows.append(kBatchHeader);
  rows.push_back('\n');
  // Messages of malformed lines go to `err` through a buffer as well: a million empty
  // lines cost a million rows, not a million writes to an unbuffered stream.
  std::string errors;

  BatchInput input;
  input.in = &in;
  if (sensor != nullptr) {
    input.fieldsPerLine = sensor->bandCount;
    input.bandNm = std::span<const double>(sensor->bandNm, sensor->bandCount);
  }
  std::int64_t malformedLines = 0;
  if (threads <= 1) {
    BatchEntry entry;
    Characterisation rec;
    while (ReadBatchEntry(input, entry) != BatchEntryKind::kEnd) {
      if (AppendEntryRow(entry, sensor, rec, rows, errors)) ++malformedLines;
      if (rows.size() >= kFlushSize || errors.size() >= kFlushSize) {
        Flush(rows, out);
        Flush(errors, err);
      }
    }
  } else {
    // Reading stays here, in order; workers read the fields, characterise and format whole
    // chunks; their rows and messages join the buffers in input order, exactly as one
    // thread makes them.
    auto emit = [&](BatchChunk& chunk) {
      rows.append(chunk.rows);
      errors.append(chunk.errors);
      malformedLines += chunk.malformedLines;
      if (rows.size() >= kFlushSize || errors.size() >= kFlushSize) {
        Flush(rows, out);
        Flush(errors, err);
      }
      chunk.entries.clear();
      chunk.lineText.clear();
      chunk.lineStarts.clear();
      chunk.rows.clear();
      chunk.errors.clear();
      chunk.malformedLines = 0;
    };
    OrderedChunks<BatchChunk> chunks(
        threads, kChunksInFlightPerThread * threads,
        [sensor](BatchChunk& chunk) { ProcessChunk(chunk, sensor); }, emit);
    while (true) {
      BatchChunk& chunk = chunks.Fill();
      if (chunk.entries.size() == kChunkEntries || chunk.lineText.size() >= kChunkTextBytes) {
        chunks.Submit();
        continue;
      }
      BatchEntry& entry = chunk.entries.emplace_back();
      std::string_view line;
      const BatchEntryKind kind = ReadBatchLine(input, entry, line);
      if (kind == BatchEntryKind::kEnd) {
        chunk.entries.pop_back();
        break;
      }
      chunk.lineStarts.push_back(chunk.lineText.size());
      if (kind == BatchEntryKind::kColour) chunk.lineText.append(line);
    }
    chunks.Submit();
    chunks.Finish();
  }
  if (input.utf16) {
    err << "xyzwsv-cli batch: Die Eingabe ist UTF-16-kodiert (Byte-Order-Mark am Anfang); "
           "bitte als UTF-8 speichern.\n";
    return 1;
  }
  if (input.bandsRefused) {
    err << "xyzwsv-cli batch: Die Kopfzeile nennt die B\u00E4nder "
        << WavelengthList(input.headerBandNm) << ", " << sensor->name << " hat "
        << WavelengthList(input.bandNm)
        << " (in dieser Reihenfolge); die Eingabe wird nicht gelesen.\n";
    return 1;
  }
  Flush(rows, out);
  out.flush();

  int status = 0;
  if (in.bad()) {
    errors += "xyzwsv-cli batch: Lesefehler nach Zeile " + IntegerText(input.lineNumber) + ".\n";
    status = 1;
  }
  if (!out) {
    errors += "xyzwsv-cli batch: Die Ausgabe konnte nicht geschrieben werden.\n";
    status = 1;
  }
  if (malformedLines > 0) {
    errors += "xyzwsv-cli batch: " + IntegerText(malformedLines) +
              (malformedLines == 1 ? " fehlerhafte Zeile.\n" : " fehlerhafte Zeilen.\n");
    status = 1;
  }
  Flush(errors, err);
  err.flush();
  return status;
}

}  // namespace xyzwsv
