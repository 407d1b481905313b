// The spectrum command on arbitrary input bytes, as a reflectance file and as a light source.
// It must never crash, and its output must stay a well-formed CSV file: the header, then one
// record per spectrum that the reader found (none when the file or its wavelengths are
// refused), each with as many fields as the header and ok 0 or 1, and an exit status of 1
// exactly when something was reported on the error stream.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/spectrum_command.h"
#include "batch/spectrum_reader.h"
#include "colorimetry/spectral_locus.h"
#include "text/visible_text.h"
#include "tests/fuzz/csv_records.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xyzwsv::LoadSpectralLocus();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // How many rows to expect: one per spectrum of a readable file with usable wavelengths.
  xyzwsv::SpectrumTable table;
  xyzwsv::SpectrumFileError fileError;
  std::size_t expectedRows = 0;
  if (xyzwsv::ReadSpectrumText(input, table, fileError)) {
    xyzwsv::SpectrumSampling sampling;
    if (xyzwsv::PrepareSpectrumSampling(table.wavelengths.data(), table.wavelengths.size(),
                                        sampling)) {
      expectedRows = table.spectra.size();
    }
  }

  for (const xyzwsv::SpectrumKind kind :
       {xyzwsv::SpectrumKind::kReflectance, xyzwsv::SpectrumKind::kEmission}) {
    xyzwsv::SpectrumOptions options;
    options.kind = kind;
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = xyzwsv::RunSpectrum(in, "fuzz", options, out, err);
    FUZZ_CHECK(status == 0 || status == 1, "exit status %d", status);
    // Status 0 may come with the note of lines skipped before the table.
    const bool skipNote = err.str().find(" vor der Tabelle \u00FCbersprungen") != std::string::npos;
    FUZZ_CHECK(status == 1 ? !err.str().empty() : (err.str().empty() || skipNote),
               "exit status %d with error text \"%s\"", status, err.str().c_str());

    // Nothing but rows on the output: the header comes with the first row.
    const std::vector<Record> records = ParseCsv(out.str());
    FUZZ_CHECK(records.empty() == (expectedRows == 0), "%zu records for %zu spectra",
               records.size(), expectedRows);
    if (records.empty()) continue;
    const std::vector<Record> header = ParseCsv(xyzwsv::SpectrumHeader() + "\n");
    FUZZ_CHECK(records[0] == header[0], "wrong header");
    FUZZ_CHECK(records.size() == expectedRows + 1, "%zu records for %zu spectra",
               records.size() - 1, expectedRows);
    for (std::size_t i = 1; i < records.size(); ++i) {
      const Record& r = records[i];
      FUZZ_CHECK(r.size() == header[0].size(), "%zu fields in record %zu", r.size(), i);
      FUZZ_CHECK(r[4] == "0" || r[4] == "1", "ok \"%s\"", r[4].c_str());
      // Names reach the CSV with their control characters escaped, as in every message.
      FUZZ_CHECK(r[0] == xyzwsv::VisibleText(table.spectra[i - 1].name), "name \"%s\"",
                 r[0].c_str());
    }
  }
  return 0;
}
