// colour, hue-page, atlas and batch --from-contents: from designations to colours on the
// command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/batch_writer.h"
#include "cli_run.h"
#include "colorimetry/contents_colour.h"
#include "diagram/atlas.h"
#include "diagram/atlas_pdf.h"
#include "text/shortest_number.h"

namespace xyzwsv {
namespace {

namespace fs = std::filesystem;
using testing_support::CliRun;
using testing_support::RunCliOn;

// The expected text comes from calling ColourFromContents directly, so the command must read
// "576,4" as the same number as 576.4. V in the report is what W and S leave of 1: 1 - 0.060 -
// 0.286 = 0.654.
TEST(ColourCommand, PrintsTheColourAndItsReport) {
  const CliRun run = RunCliOn({"colour", "576,4", "0,060", "0,286"});
  ASSERT_EQ(run.status, 0) << run.err;
  ContentsColour colour;
  ASSERT_TRUE(ColourFromContents(576.4, 0.06, 0.286, colour));
  // The line break in the sought text makes Z match to its last digit; without it a longer number
  // would pass too.
  EXPECT_NE(run.out.find("X,Y,Z=" + ShortestNumberText(colour.X) + "," +
                         ShortestNumberText(colour.Y) + "," + ShortestNumberText(colour.Z) + "\n"),
            std::string::npos)
      << run.out;
  // The report of that colour names the designation it came from.
  EXPECT_NE(run.out.find("  Kennzeichnung: W=0.060, S=0.286, V(576.4; 90.0)=0.654\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(ColourCommand, SaysWhyADesignationNamesNoColour) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"colour", "-520", "0.1", "0.2"}, 0, ""},
      {{"colour", "800", "0.1", "0.2"}, 1, "Wellenlänge außerhalb der Tabelle"},
      {{"colour", "0", "0.1", "0.2"}, 1, "Ohne Farbton (Lambda 0) muss V = 0 sein."},
      {{"colour", "580", "viel", "0.2"}, 2, "W ist keine Zahl"},
      {{"colour", "580", "0.2"}, 2, "colour erwartet genau drei Werte Lambda W S"},
      {{"hue-page", "580", "--step", "0.3"}, 2, "--step erwartet"},
      {{"hue-page", "0"}, 1, "Ohne Farbton"},
      {{"hue-page"}, 2, "hue-page erwartet genau einen Wert"},
      {{"atlas"}, 2, "atlas erwartet -o DATEI.pdf oder -o ORDNER."},
      {{"report", "1", "2", "3", "--step", "0.1"}, 2, "--step gibt es nur bei hue-page und atlas"},
      {{"batch", "--from-contents", "--sensor", "MSI_10m"}, 2, "schließen einander aus"},
      // A designation is measured against E with the 2-degree observer.
      {{"batch", "--from-contents", "--white", "D65"}, 2, "rechnet mit Weißpunkt E"},
      {{"batch", "--from-contents", "--observer", "10"}, 2, "rechnet mit Weißpunkt E"},
      {{"colour", "580", "0.2", "0.3", "--white", "D65"}, 2, "--white gibt es nur bei"},
      {{"report", "1", "2", "3", "--from-contents"}, 2, "--from-contents gibt es nur bei batch"},
  };
  for (const auto& c : cases) {
    // Some rows have no second word ("atlas" alone), hence the size test before args[1]; args[0]
    // needs at least one word in each row.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    const CliRun run = RunCliOn(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

TEST(HuePageCommand, WritesTheSvgPageOfAHue) {
  const CliRun run = RunCliOn({"hue-page", "580", "--step", "0,05"});
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with position 0 tries only the start of the text, so it gives 0 exactly when the output
  // begins with the XML declaration.
  EXPECT_EQ(run.out.rfind("<?xml", 0), 0u);
  EXPECT_NE(run.out.find("data-designation=\"W=0.050, S=0.000, V(580.0; 83.6)=0.950\""),
            std::string::npos);
  EXPECT_NE(run.out.find("</svg>\n"), std::string::npos);
}

// A fresh, empty directory for one test, removed with everything in it afterwards.
class AtlasFiles : public ::testing::Test {
 protected:
  // The directory is named after the running test, so the tests of this fixture do not share one.
  // Clearing it first removes what an aborted run left behind.
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("xyzwsv_atlas_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
  // text, so the checks on its beginning fail instead of passing.
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path directory_;
};

TEST_F(AtlasFiles, AFolderHoldsEveryPageAndTheContents) {
  const fs::path folder = directory_ / "atlas";
  const CliRun run = RunCliOn({"atlas", "-o", folder.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The command ran without --step, so the pages expected here match only while its default layout
  // has the file names of LayOutAtlas(10).
  for (const ContentsEntry& entry : LayOutAtlas(10).contents.entries) {
    EXPECT_TRUE(fs::is_regular_file(folder / entry.fileName)) << entry.fileName;
  }
  const std::string html = Contents(folder / "index.html");
  EXPECT_NE(html.find("href=\"purpur-560.svg\""), std::string::npos);
  EXPECT_EQ(Contents(folder / "index.svg").rfind("<?xml", 0), 0u);
}

TEST_F(AtlasFiles, APdfFileIsWrittenWholeOrRefused) {
  const fs::path file = directory_ / "atlas.pdf";
  const CliRun run = RunCliOn({"atlas", "-o", file.string(), "--step", "0.25"});
  // Without PDF support the command must refuse and leave no file behind; the checks after this
  // block need that support.
  if (!AtlasPdfAvailable()) {
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("schreibt kein PDF"), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
    return;
  }
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Contents(file).rfind("%PDF-", 0), 0u);
  // Into a folder that does not exist nothing is written, and it says why.
  const CliRun nowhere = RunCliOn({"atlas", "-o", (directory_ / "no" / "atlas.pdf").string()});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("Verzeichnis nicht gefunden"), std::string::npos) << nowhere.err;
}

// Each line's row is the batch row of the colour its designation names; a line that names
// none is said, in its row and on the error stream.
TEST(BatchFromContents, WritesTheRowsOfTheDesignatedColours) {
  // Counting the heading, the input has five lines: 2 and 5 name colours, 3 has a wavelength
  // outside the table, 4 has two fields. Bad lines do not stop the run, but they turn its status
  // to 1.
  const CliRun run =
      RunCliOn({"batch", "--from-contents"},
               "lambda;W;S\n576,4;0,060;0,286\n800;0.1;0.1\n580;0.2\n-520;0.1;0.2\n");
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, BatchHeader());
  for (const auto& [lambda, W, S] : {std::tuple{576.4, 0.06, 0.286}, {-520.0, 0.1, 0.2}}) {
    ContentsColour colour;
    ASSERT_TRUE(ColourFromContents(lambda, W, S, colour));
    const std::string xyz = ShortestNumberText(colour.X) + "," + ShortestNumberText(colour.Y) +
                            "," + ShortestNumberText(colour.Z) + "\n";
    const CliRun plain = RunCliOn({"batch", "--threads", "1"}, xyz);
    // Drops the header and keeps the row with its line break. X, Y and Z went in as text, so the
    // row agrees only if that text loses no digits that show in it.
    const std::string row = plain.out.substr(plain.out.find('\n') + 1);
    EXPECT_NE(run.out.find(row), std::string::npos) << row << run.out;
  }
  EXPECT_NE(run.out.find("Zeile 3: Wellenlänge außerhalb der Tabelle"), std::string::npos);
  EXPECT_NE(run.err.find("Zeile 3: Wellenlänge außerhalb der Tabelle"), std::string::npos);
  EXPECT_NE(run.err.find("Zeile 4: 2 Felder, erwartet 3 (lambda, W, S)."), std::string::npos);
  EXPECT_NE(run.err.find("2 fehlerhafte Zeilen."), std::string::npos) << run.err;
}

}  // namespace
}  // namespace xyzwsv
