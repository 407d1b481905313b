// "Test Tab. I/II": the program's yV and S, W, V beside Zarev's published tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "tests/support/published_reference_lines.h"

namespace xyzwsv {
namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so every test starts with the lines of exactly
// one run in sink_. The OutputList in SetUp may go out of scope, because the lines stay in sink_.
class ReferenceTestsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    OutputList output = CollectInto(sink_);
    RunReferenceTests(output);
  }
  // Returns a reference to the live list: lines appended by a later run show up in it, so a test
  // that needs the earlier state must copy it.
  const Lines& lines() const { return sink_.lines; }

  CollectedLines sink_;
};

// Table I: 2 headers, 30 rows, summary, empty line. The series: 2 headers, 21 rows, 2 notes,
// empty line. Table II: 3 headers, then 6 rows of 4 lines, each followed by an empty line.
constexpr std::size_t kTableIStart = 0, kSeriesStart = 34, kTableIIStart = 60, kRunLines = 93;

TEST_F(ReferenceTestsRun, AppendsThreeTablesOf34And26And33Lines) {
  // An assertion that ends the test, because the indexing below is valid only when all 34 + 26 +
  // 33 = 93 lines are there.
  ASSERT_EQ(lines().size(), kRunLines);
  EXPECT_EQ(lines()[kTableIStart], "=== Test Tabelle I: yV_ in Abhängigkeit von Lambda ===");
  EXPECT_EQ(lines()[kSeriesStart - 1], "");
  EXPECT_EQ(lines()[kSeriesStart], "=== Testtabelle Lambda - yV_  480..500 nm, 1-nm-Schritte ===");
  EXPECT_EQ(lines()[kTableIIStart - 3], "  491 nm: Zarev-Wert 48,04 vermutlich fehlerhaft.");
  EXPECT_EQ(lines()[kTableIIStart - 2],
            "  Sprung 493/494 nm = Wechsel der Gegenfarbe auf die Purpurgerade.");
  EXPECT_EQ(lines()[kTableIIStart - 1], "");
  EXPECT_EQ(lines()[kTableIIStart],
            "=== Test Tabelle II: Vollfarbe, + Weiß 1:1, abgedunkelt 1/2, 1/4 ===");
  EXPECT_EQ(lines()[kTableIIStart + 1], "  (Vollfarben-XYZ aus Zarev' Zeile 1 rekonstruiert)");
  EXPECT_EQ(lines()[kTableIIStart + 2],
            "  Lambda      S       W       V    |  Zarev: S       W       V");
  // Each row takes 5 lines after the 3 headers, so the empty lines stand at 60 + 3 + 4 = 67, then
  // 72, up to 92, the last line of the run.
  for (std::size_t row = 0; row < 6; ++row) {
    EXPECT_EQ(lines()[kTableIIStart + 3 + 5 * row + 4], "") << "after Table II row " << row + 1;
  }
}

TEST_F(ReferenceTestsRun, ShowsThePublishedComparisonLinesExactly) {
  const auto& quoted = testing_support::kPublishedReferenceLines;
  // Searches the whole run, so quoted lines without a fixed position below are still required to
  // appear somewhere, character for character.
  for (const char* line : quoted) {
    EXPECT_NE(std::find(lines().begin(), lines().end(), line), lines().end())
        << "missing: \"" << line << '"';
  }
  // Where they stand: first Table I row, its summary, and the first lines of rows 1, 2, 5.
  ASSERT_EQ(lines().size(), kRunLines);
  EXPECT_EQ(lines()[2], quoted[0]);
  EXPECT_EQ(lines()[32], quoted[2]);
  EXPECT_EQ(lines()[kTableIIStart + 3], quoted[5]);
  EXPECT_EQ(lines()[kTableIIStart + 3 + 5], quoted[6]);
  // Row 5 starts after four rows of 5 lines, at index 63 + 20 = 83.
  EXPECT_EQ(lines()[kTableIIStart + 3 + 5 * 4], quoted[7]);
}

TEST_F(ReferenceTestsRun, ColumnsKeepTheirWidths) {
  ASSERT_EQ(lines().size(), kRunLines);
  const auto rowsOf = [&](std::size_t first, std::size_t count) {
    return Lines(lines().begin() + first, lines().begin() + first + count);
  };
  // Covers the column header and the 30 rows, indices 1 to 31; the title before them and the
  // summary after them have widths of their own. size() counts bytes, not characters.
  for (const std::string& line : rowsOf(kTableIStart + 1, 31)) {
    EXPECT_EQ(line.size(), 35u) << '"' << line << '"';
  }
  // Rows for these wavelengths end without a published value and are 8 bytes shorter, 27 instead
  // of 35.
  const std::set<int> withoutZarevValue = {481, 483, 484, 496, 498, 499};
  const Lines series = rowsOf(kSeriesStart + 2, 21);
  for (int w = 480; w <= 500; ++w) {
    const std::string& line = series[w - 480];
    EXPECT_EQ(line.size(), withoutZarevValue.count(w) ? 27u : 35u) << '"' << line << '"';
    // Five blanks and three digits fill the first 8 bytes, which also proves that the rows run
    // from 480 to 500 without a gap.
    EXPECT_EQ(line.substr(0, 8), "     " + std::to_string(w));
  }
  for (std::size_t row = 0; row < 6; ++row) {
    // Takes 4 of the 5 lines, leaving out the empty one that closes each row.
    for (const std::string& line : rowsOf(kTableIIStart + 3 + 5 * row, 4)) {
      EXPECT_EQ(line.size(), 61u) << '"' << line << '"';
      EXPECT_EQ(line.substr(32, 5), "    |") << '"' << line << '"';
    }
  }
}

TEST_F(ReferenceTestsRun, ASecondRunAppendsTheSameLinesAgain) {
  OutputList output = CollectInto(sink_);
  // Must be a copy: a reference would grow with the second run and no longer hold the 93 lines of
  // the first.
  const Lines first = lines();
  RunReferenceTests(output);
  ASSERT_EQ(lines().size(), 2 * kRunLines);
  EXPECT_EQ(Lines(lines().begin(), lines().begin() + kRunLines), first);
  EXPECT_EQ(Lines(lines().begin() + kRunLines, lines().end()), first);
}

}  // namespace
}  // namespace xyzwsv
