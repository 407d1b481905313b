// The block of lines that "Berechnen" appends, for the worked colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/characterisation_report.h"
#include "reports/output_list.h"

namespace xyzwsv {
namespace {

using Lines = std::vector<std::string>;

// Collects one block in a list of its own, so a case sees only the lines it caused. The output
// writes into sink, so sink is declared first and outlives it.
Lines Report(std::string_view x, std::string_view y, std::string_view z) {
  CollectedLines sink;
  OutputList output = CollectInto(sink);
  ShowCharacterisation(output, x, y, z);
  return sink.lines;
}

// The colour values are texts because ShowCharacterisation reads them as field input; expected
// holds the whole block, including the empty line that closes it.
struct ReportCase {
  const char* name;
  std::string_view x, y, z;
  Lines expected;
};

// The figures can be checked by hand: 30, 10 and 2 sum to 42, so x = 30/42 = 0.71429 and y = 10/42
// = 0.23810. W, S and V add up to 1, here -0.0098 + 0.6877 + 0.3221, and the negative W brings the
// extra warning line.
TEST(ShowCharacterisation, WritesTheWorkedBlocksLineForLine) {
  // Expected both for a negative component and for a sum of zero; the line echoing the values
  // still comes before it.
  const std::string kInvalid = "  Ungültige Farbwerte (X,Y,Z >= 0, Summe > 0).";
  const ReportCase cases[] = {
      {"preset green",
       "55.0609",
       "84.1342",
       "8.3757",
       {"X=55.0609  Y=84.1342  Z=8.3757", "  x=0.37312  y=0.57013", "  Lambda       = 561.1 nm",
        "  Randpunkt    x=0.38096  y=0.61681", "  yS_ (Spektr.)= 76.034", "  yV_ (Vollst.)= 91.277",
        "  W = 0.0810    S = 0.0860    V = 0.8330",
        "  Kennzeichnung: W=0.081, S=0.086, V(561.1; 91.3)=0.833", ""}},
      {"purple slightly outside the surface colours",
       "30",
       "10",
       "2",
       {"X=30.0000  Y=10.0000  Z=2.0000", "  x=0.71429  y=0.23810",
        "  Lambda       = -494.9 nm (Purpur, Gegenwellenlänge)",
        "  Randpunkt    x=0.68946  y=0.24430", "  yS_ (Spektr.)= 10.976", "  yV_ (Vollst.)= 34.082",
        "  W = -0.0098    S = 0.6877    V = 0.3221",
        "  Kennzeichnung: W=-0.010, S=0.688, V(-494.9; 34.1)=0.322",
        "  Achtung: Farbe liegt außerhalb des Körperfarbenbereichs (W oder S < 0).", ""}},
      {"achromatic",
       "50",
       "50",
       "50",
       {"X=50.0000  Y=50.0000  Z=50.0000", "  x=0.33333  y=0.33333",
        "  W = 0.5000    S = 0.5000    V = 0.0000", "  Unbunte Farbe: kein Farbton, V = 0.", ""}},
      {"negative X", "-1", "84.1342", "8.3757", {"X=-1.0000  Y=84.1342  Z=8.3757", kInvalid, ""}},
      {"three empty fields", "", "", "", {"X=0.0000  Y=0.0000  Z=0.0000", kInvalid, ""}},
  };
  for (const ReportCase& c : cases) {
    EXPECT_EQ(Report(c.x, c.y, c.z), c.expected) << c.name;
  }
}

TEST(ShowCharacterisation, EchoesTheValuesReadNotTheTextsTyped) {
  // The blanks are dropped and the comma counts as a decimal point, so the first field reads as
  // 1.5 and prints as 1.5000.
  const Lines lines = Report(" 1,5 ", "84.1342", "8.3757");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "X=1.5000  Y=84.1342  Z=8.3757");

  // Non-finite values print as words; a NaN component ends in the no-intersection failure.
  EXPECT_EQ(Report("nan", "1", "1"),
            (Lines{"X=NaN  Y=1.0000  Z=1.0000", "  Kein Schnittpunkt mit dem Spektralzug gefunden.",
                   ""}));
  // A text that is no number, such as abc, reads as 0.
  EXPECT_EQ(Report("-Infinity", "abc", "+inf")[0], "X=-Infinity  Y=0.0000  Z=+Infinity");
}

TEST(ShowCharacterisation, EachPressAppendsANewBlockBelowTheEarlierLines) {
  CollectedLines sink;
  sink.lines = {"earlier line"};
  OutputList output = CollectInto(sink);
  ShowCharacterisation(output, "55.0609", "84.1342", "8.3757");
  ShowCharacterisation(output, "55.0609", "84.1342", "8.3757");

  // This block comes from a fresh list, so the comparison also shows that earlier lines do not
  // influence a block: 1 + 9 + 9 = 19 lines in all.
  const Lines block = Report("55.0609", "84.1342", "8.3757");
  ASSERT_EQ(block.size(), 9u);
  Lines expected = {"earlier line"};
  expected.insert(expected.end(), block.begin(), block.end());
  expected.insert(expected.end(), block.begin(), block.end());
  EXPECT_EQ(sink.lines, expected);
}

}  // namespace
}  // namespace xyzwsv
