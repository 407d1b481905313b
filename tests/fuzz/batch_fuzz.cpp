// The batch command on arbitrary input bytes. It must never crash, and its output must stay a
// well-formed CSV file: the header (a named table's carried columns before the result
// columns), then exactly one record per input line of the table that is not its header, the
// values read written so that they read back to the same doubles, and an exit status of 1
// only when something was reported on the error stream (which may also say, with status 0,
// that lines before the table were skipped).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_command.h"
#include "batch/batch_reader.h"
#include "batch/batch_writer.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/spectral_locus.h"
#include "tests/fuzz/csv_records.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool ReadsBackTo(const std::string& text, double value) {
  if (std::isnan(value)) return text == "nan";  // one spelling, whatever the sign bit
  double read = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size() &&
         std::memcmp(&read, &value, sizeof read) == 0;
}

// A text Characterise can leave in a row: one of the outcomes', but for a missing value, which
// only the readers give, and a light source's, which only spectra are.
bool IsCharacterisationMessage(const std::string& m) {
  for (const xyzwsv::OutcomeEntry& outcome : xyzwsv::kOutcomes) {
    if (outcome.code != xyzwsv::Outcome::kMissingValue &&
        outcome.code != xyzwsv::Outcome::kNotComputable &&
        outcome.code != xyzwsv::Outcome::kLightSource && m == outcome.text)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xyzwsv::LoadSpectralLocus();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = xyzwsv::RunBatch(in, out, err);
  FUZZ_CHECK(status == 0 || status == 1, "exit status %d", status);
  const bool skipNote = err.str().find(" vor der Tabelle \u00FCbersprungen") != std::string::npos;
  FUZZ_CHECK(status == 1 ? !err.str().empty() : (err.str().empty() || skipNote),
             "exit status %d with error text \"%s\"", status, err.str().c_str());

  // Input that starts with a UTF-16 byte order mark is refused as a whole, with no output.
  if (input.rfind("\xFF\xFE", 0) == 0 || input.rfind("\xFE\xFF", 0) == 0) {
    FUZZ_CHECK(status == 1 && out.str().empty(), "UTF-16 input: exit status %d", status);
    return 0;
  }
  const std::vector<Record> records = ParseCsv(out.str());
  FUZZ_CHECK(!records.empty(), "no header");
  FUZZ_CHECK(records[0].size() >= 20, "header of %zu fields", records[0].size());
  const std::size_t carried = records[0].size() - 20;  // a named table's columns, first
  std::string header;
  for (std::size_t i = carried; i < records[0].size(); ++i) {
    header += (i > carried ? "," : "") + records[0][i];
  }
  FUZZ_CHECK(header == xyzwsv::BatchHeader(), "header \"%s\"", header.c_str());

  // The input once more through the reader, entry by entry, beside the output records.
  std::istringstream again(input);
  xyzwsv::BatchInput reader;
  reader.in = &again;
  xyzwsv::BatchEntry entry;
  std::size_t next = 1;
  while (xyzwsv::ReadBatchEntry(reader, entry) != xyzwsv::BatchEntryKind::kEnd) {
    if (entry.kind == xyzwsv::BatchEntryKind::kHeader) continue;
    FUZZ_CHECK(next < records.size(), "no record for line %lld",
               static_cast<long long>(entry.lineNumber));
    const Record full = records[next++];
    FUZZ_CHECK(full.size() == carried + 20, "%zu fields in the record of line %lld", full.size(),
               static_cast<long long>(entry.lineNumber));
    if (entry.kind == xyzwsv::BatchEntryKind::kColour) {
      for (std::size_t c = 0; c < carried; ++c) {
        FUZZ_CHECK(full[c] == entry.carried[c], "carried field %zu of line %lld", c,
                   static_cast<long long>(entry.lineNumber));
      }
    }
    const Record r(full.begin() + static_cast<std::ptrdiff_t>(carried), full.end());
    const bool missing = entry.kind == xyzwsv::BatchEntryKind::kColour &&
                         (std::isnan(entry.values[0]) || std::isnan(entry.values[1]) ||
                          std::isnan(entry.values[2]));
    if (missing) {
      // A missing value: its input, ok 0, the missing-value text, nothing computed.
      FUZZ_CHECK(r[3] == "0" && r[19] == xyzwsv::OutcomeText(xyzwsv::Outcome::kMissingValue) &&
                     r[4].empty() && r[17].empty() && r[18].empty(),
                 "missing value of line %lld", static_cast<long long>(entry.lineNumber));
    } else if (entry.kind == xyzwsv::BatchEntryKind::kColour) {
      FUZZ_CHECK(ReadsBackTo(r[0], entry.values[0]) && ReadsBackTo(r[1], entry.values[1]) &&
                     ReadsBackTo(r[2], entry.values[2]),
                 "line %lld: %s,%s,%s for %a,%a,%a", static_cast<long long>(entry.lineNumber),
                 r[0].c_str(), r[1].c_str(), r[2].c_str(), entry.values[0], entry.values[1],
                 entry.values[2]);
      FUZZ_CHECK(r[3] == "0" || r[3] == "1", "ok \"%s\"", r[3].c_str());
      FUZZ_CHECK(IsCharacterisationMessage(r[19]), "message \"%s\"", r[19].c_str());
      // fu a class 0 .. 21, and 0 wherever the hue angle is undefined.
      const bool fuIsClass = !r[18].empty() && r[18].size() <= 2 &&
                             r[18].find_first_not_of("0123456789") == std::string::npos &&
                             std::stoi(r[18]) <= 21;
      FUZZ_CHECK(fuIsClass && (r[17] != "nan" || r[18] == "0"), "alpha \"%s\", fu \"%s\"",
                 r[17].c_str(), r[18].c_str());
    } else {
      FUZZ_CHECK(r[0].empty() && r[1].empty() && r[2].empty() && r[3] == "0",
                 "malformed line %lld written as a colour",
                 static_cast<long long>(entry.lineNumber));
      FUZZ_CHECK(r[17].empty() && r[18].empty(), "alpha or fu of malformed line %lld",
                 static_cast<long long>(entry.lineNumber));
      FUZZ_CHECK(r[19].rfind("Zeile ", 0) == 0, "message \"%s\"", r[19].c_str());
    }
  }
  FUZZ_CHECK(next == records.size(), "%zu records for %zu entries", records.size() - 1, next - 1);
  return 0;
}
