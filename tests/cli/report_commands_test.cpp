// report and reference-tests print exactly the lines the window's list would receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_writer.h"
#include "cli_run.h"
#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"

namespace xyzwsv {
namespace {

// Puts a newline after each line, the last one included, so a missing final newline in the
// program's output counts as a difference.
std::string LinesAsText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

using testing_support::CliRun;
using testing_support::RunCliOn;

TEST(ReportCommand, PrintsTheLinesOfTheWindowsReport) {
  // The preset green, a purple with the warning, an achromatic grey, an invalid colour,
  // non-finite values, and field texts with decimal commas and blanks as a user types them.
  const struct {
    // Kept as text so that both sides get the blanks, commas and hex digits exactly as typed.
    std::string X, Y, Z;
  } cases[] = {
      {"55.0609", "84.1342", "8.3757"},
      {"30", "10", "2"},
      {"50", "50", "50"},
      {"-1", "84.1342", "8.3757"},
      {" 55,0609 ", "84,1342", "8,3757"},
      {"nan", "1", "1"},
      {"1e2", "+Infinity", "-infinity"},
      {"0x1.8p1", "\t2 ", "NaN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("X=[" + c.X + "] Y=[" + c.Y + "] Z=[" + c.Z + "]");
    CollectedLines expected;
    OutputList list = CollectInto(expected);
    // The expected lines come from the same report function, so this compares the two paths, not
    // the numbers; PresetGreenReadsAsInTheWindow pins a literal line.
    ShowCharacterisation(list, c.X, c.Y, c.Z);

    // The -- ends the options, so that -1 and -infinity are read as values.
    const CliRun run = RunCliOn({"report", "--", c.X, c.Y, c.Z});
    // Success is expected for the invalid and non-finite colours too: their report is still
    // printed.
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, LinesAsText(expected.lines));
    EXPECT_EQ(run.err, "");
  }
}

TEST(ReportCommand, PresetGreenReadsAsInTheWindow) {
  const CliRun run = RunCliOn({"report", "55,0609", "84,1342", "8,3757"});
  // Commas go in, points come out. The three shares add up to one: 0.081 + 0.086 + 0.833 = 1.000.
  EXPECT_NE(run.out.find("  Kennzeichnung: W=0.081, S=0.086, V(561.1; 91.3)=0.833\n"),
            std::string::npos)
      << run.out;
}

TEST(ReportCommand, RefusesAValueThatIsNotWhollyANumber) {
  // "84 %" starts with a number, so reading only its leading digits would wrongly accept it.
  const CliRun run = RunCliOn({"report", "55,0609", "84 %", "8,3757"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Y ist keine Zahl: \u201E84 %\u201C."), std::string::npos) << run.err;
}

TEST(ReferenceTestsCommand, PrintsTheNinetyThreeLinesOfTheTables) {
  CollectedLines expected;
  OutputList list = CollectInto(expected);
  RunReferenceTests(list);
  // Without a fixed count, two equally empty outputs would pass the comparison below.
  ASSERT_EQ(expected.lines.size(), 93u);

  const CliRun run = RunCliOn({"reference-tests"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, LinesAsText(expected.lines));
  // The newline in the pattern keeps a longer figure such as 0.081 from matching.
  EXPECT_NE(run.out.find("  größte Abweichung: 0.08\n"), std::string::npos);
}

TEST(HelpAndVersion, AreGermanAndSucceed) {
  const CliRun help = RunCliOn({"--help"});
  EXPECT_EQ(help.status, kExitSuccess);
  EXPECT_NE(help.out.find("Aufruf:"), std::string::npos);
  EXPECT_NE(help.out.find("Beispiele:"), std::string::npos);
  // The batch columns as the help lists them are the ones batch writes.
  EXPECT_NE(help.out.find("  " + std::string(BatchHeader()) + "\n"), std::string::npos);

  const CliRun version = RunCliOn({"--version"});
  EXPECT_EQ(version.status, kExitSuccess);
  // rfind from position 0 can match only at the start, which makes this a prefix test that leaves
  // the version number open.
  EXPECT_EQ(version.out.rfind("xyzwsv-cli ", 0), 0u) << version.out;
}

TEST(WrongUsage, ExplainsOnStandardErrorAndEndsWithStatusTwo) {
  const CliRun run = RunCliOn({"report", "1", "2"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("genau drei Werte"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace xyzwsv
