/*
 * Produces the rows the list should show and compares them with the rows it does show. The
 * expected rows come from running the report functions into an in-memory sink, so they follow the
 * reports' own wording. PrepareExpectations has to run first to load the locus.
 */
#include "tests/e2e/driver/expected_output.h"

#include "colorimetry/spectral_locus.h"
#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "tests/e2e/driver/program_window.h"

// After the expected count is reached, rows that a faulty program would add on top (a
// command run twice) need a moment to show.
constexpr DWORD kSettleMs = 300;

void PrepareExpectations() {
  xyzwsv::LoadSpectralLocus();
}

Rows ExpectedCharacterisation(std::string_view textX, std::string_view textY,
                              std::string_view textZ) {
  xyzwsv::CollectedLines sink;
  xyzwsv::OutputList output = xyzwsv::CollectInto(sink);
  xyzwsv::ShowCharacterisation(output, textX, textY, textZ);
  return sink.lines;
}

Rows ExpectedReferenceTests() {
  xyzwsv::CollectedLines sink;
  xyzwsv::OutputList output = xyzwsv::CollectInto(sink);
  xyzwsv::RunReferenceTests(output);
  return sink.lines;
}

Rows Joined(const Rows& first, const Rows& second) {
  Rows rows = first;
  rows.insert(rows.end(), second.begin(), second.end());
  return rows;
}

bool CheckRows(CheckLog& log, std::string_view name, const Rows& actual, const Rows& expected) {
  if (actual == expected) return Check(log, true, name);
  // Ends at the first difference, or at the shorter length when one list is a prefix of the other:
  // 3 rows against 5 that begin alike give row 3, shown as "nothing".
  size_t first = 0;
  while (first < actual.size() && first < expected.size() && actual[first] == expected[first]) {
    ++first;
  }
  std::string detail = "list has " + std::to_string(actual.size()) + " rows, expected " +
                       std::to_string(expected.size()) + "; first difference at row " +
                       std::to_string(first) + ": shows " +
                       (first < actual.size() ? Quoted(actual[first]) : "nothing") + ", expected " +
                       (first < expected.size() ? Quoted(expected[first]) : "nothing");
  return Check(log, false, name, detail);
}

Rows WaitForRows(HWND list, size_t count, int milliseconds) {
  // A timeout is not reported here; the rows present are returned and the caller's comparison
  // shows what is lacking.
  WaitUntil([&] { return ListCount(list) >= static_cast<int>(count); }, milliseconds);
  Sleep(kSettleMs);
  return ListRows(list);
}
