// The spectrum command: files of measured spectra (CSV and CGATS) to one batch row each,
// checked against an exact reference computation, and every way a file can be unusable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_reader.h"
#include "batch/batch_writer.h"
#include "batch/csv_line.h"
#include "batch/spectrum_reader.h"
#include "cli_run.h"

namespace xyzwsv {
namespace {

using testing_support::CliRun;
using testing_support::RunCliOn;

const std::string kDataDir = XYZWSV_TEST_DATA_DIR;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields(static_cast<std::size_t>(SplitCsvFields(row, nullptr, 0)));
  SplitCsvFields(row, fields.data(), static_cast<std::int64_t>(fields.size()));
  return fields;
}

// The column of the output named `name`.
std::size_t Column(const std::string& name) {
  const std::vector<std::string> header = Fields("name," + std::string(BatchHeader()));
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

double Number(const std::string& row, const std::string& column) {
  return std::stod(Fields(row)[Column(column)]);
}
std::string Text(const std::string& row, const std::string& column) {
  return Fields(row)[Column(column)];
}

TEST(SpectrumCommand, TestColourSamplesMatchTheExactReferenceComputation) {
  // The CIE test-colour samples (CIE-TCS.sp from Debian's colord-data: 5 nm, 360-830 nm)
  // as reflectance factors. The reference values come from data/tcs_reference.py, written
  // apart from the program: exact rational arithmetic on the files' decimal texts, Sprague's
  // interpolation in the CIE 167 form on the samples themselves, X = 100·Σβx̄/Σx̄ and so on
  // over 360-830 nm at 1 nm; rounded to 15 significant digits here. The program's doubles
  // must agree to rounding.
  const struct {
    const char* name;
    double X, Y, Z, x, y;
  } reference[] = {
      // clang-format off
      {"TCS01", 35.5353231787854, 30.5581262264271, 22.6615660720777, 0.400375381466503, 0.344297458144729},
      {"TCS02", 29.451596550211, 29.2706714655529, 13.5434198911031, 0.407546062360424, 0.405042452557509},
      {"TCS03", 25.3563174860175, 30.4266578956655, 8.98136834866153, 0.391516628217405, 0.46980570083982},
      {"TCS04", 21.1982657503596, 28.9402100745126, 19.2460679184115, 0.30551855797728, 0.417098802026986},
      {"TCS05", 25.6533974854956, 30.2083519480982, 36.8235126651063, 0.276779683248643, 0.325924006299183},
      {"TCS06", 28.884613785325, 29.2580214135459, 52.9398160805423, 0.260028595449965, 0.263390131173386},
      {"TCS07", 34.9937771513892, 29.4794063439757, 49.221609511865, 0.307786981494957, 0.259285456829154},
      {"TCS08", 40.2978386647006, 31.9032061753325, 41.926747155198, 0.353094000682887, 0.279539327078768},
      {"TCS09", 23.5409117692132, 12.4440876322058, 4.03407372233167, 0.588242303773948, 0.310953919240585},
      {"TCS10", 59.3640657420406, 60.1060931858949, 10.9169887228753, 0.455290776825821, 0.460981732239935},
      {"TCS11", 12.5306841294861, 19.7880328396942, 14.0192650596774, 0.270419288472303, 0.427037000173441},
      {"TCS12", 6.0854258956248, 6.182791307567, 24.5459230736377, 0.165301317642203, 0.167946100630751},
      {"TCS13", 63.2344084055817, 58.1478092655189, 37.8321759353354, 0.397165149288522, 0.365217038160854},
      {"TCS14", 9.91025477657285, 11.7044483244619, 5.00339372812572, 0.372312672847295, 0.439717700314304},
      {"TCS15", 37.8071649682706, 33.3598756573769, 22.2132826677794, 0.404872928630478, 0.357247378042919},
      // clang-format on
  };
  const CliRun run = RunCliOn({"spectrum", kDataDir + "/CIE-TCS.sp"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 16u) << run.out;
  EXPECT_EQ(lines[0], "name," + std::string(BatchHeader()));
  for (std::size_t i = 0; i < 15; ++i) {
    const auto& r = reference[i];
    const std::string& row = lines[i + 1];
    SCOPED_TRACE(row);
    EXPECT_EQ(Text(row, "name"), r.name);
    EXPECT_EQ(Text(row, "ok"), "1");
    EXPECT_EQ(Text(row, "message"), "");
    EXPECT_NEAR(Number(row, "X"), r.X, 1e-12);
    EXPECT_NEAR(Number(row, "Y"), r.Y, 1e-12);
    EXPECT_NEAR(Number(row, "Z"), r.Z, 1e-12);
    EXPECT_NEAR(Number(row, "x"), r.x, 1e-14);
    EXPECT_NEAR(Number(row, "y"), r.y, 1e-14);
  }
}

// Two spectra in three spellings; every spelling must give the same rows.
const char* const kCommaCsv =
    "nm,Probe A,Probe B\n"
    "380,0.10,0.50\n400,0.12,0.52\n450,0.30,0.40\n500,0.55,0.35\n"
    "550,0.70,0.20\n600,0.60,0.25\n650,0.40,0.45\n700,0.35,0.60\n780,0.33,0.70\n";
const char* const kSemicolonCsv =
    "\xEF\xBB\xBFWellenl\xC3\xA4nge;\"Probe A\";Probe B\r\n"
    "380;0,10;0,5\r\n400;0,12;0,52\r\n450;0,3;0,40\r\n500;0,55;0,35\r\n"
    "550;0,70;0,2\r\n600;0,60;0,25\r\n650;0,40;0,45\r\n700;0,35;0,60\r\n780;0,33;0,70\r\n";
const char* const kCgats =
    "CGATS.17\n"
    "ORIGINATOR\t\"Labor\"   # a comment\n"
    "NUMBER_OF_FIELDS 11\n"
    "BEGIN_DATA_FORMAT\n"
    "SAMPLE_ID SAMPLE_NAME nm380 nm400 nm450\n"
    "nm500 nm550 nm600 nm650 nm700 nm780\n"
    "END_DATA_FORMAT\n"
    "NUMBER_OF_SETS 2\n"
    "BEGIN_DATA\n"
    "1 \"Probe A\" 0.10 0.12 0.30 0.55 0.70 0.60 0.40 0.35 0.33\n"
    "2 \"Probe B\" 0.50 0.52 0.40 0.35 0.20 0.25 0.45 0.60 0.70\n"
    "END_DATA\n";

TEST(SpectrumCommand, CsvWithEitherSeparatorAndCgatsGiveTheSameRows) {
  const CliRun comma = RunCliOn({"spectrum", "-"}, kCommaCsv);
  ASSERT_EQ(comma.status, 0) << comma.err;
  const std::vector<std::string> lines = Lines(comma.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Text(lines[1], "name"), "Probe A");
  EXPECT_EQ(Text(lines[2], "name"), "Probe B");
  EXPECT_EQ(Text(lines[1], "ok"), "1");
  EXPECT_EQ(RunCliOn({"spectrum", "-"}, kSemicolonCsv).out, comma.out);
  EXPECT_EQ(RunCliOn({"spectrum", "-"}, kCgats).out, comma.out);
  // Percent: the same factors times 100.
  const std::string percent =
      "nm,Probe A,Probe B\n"
      "380,10,50\n400,12,52\n450,30,40\n500,55,35\n"
      "550,70,20\n600,60,25\n650,40,45\n700,35,60\n780,33,70\n";
  EXPECT_EQ(RunCliOn({"spectrum", "--percent", "-"}, percent).out, comma.out);
  const CliRun unscaled = RunCliOn({"spectrum", "-"}, percent);
  EXPECT_NE(Text(Lines(unscaled.out)[1], "message").find("--percent"), std::string::npos);
  // Sample numbers as names, and an empty corner cell.
  const CliRun numbered = RunCliOn({"spectrum", "-"}, ";1;2\n400;1;1\n500;1;1\n600;1;1\n");
  EXPECT_EQ(Text(Lines(numbered.out)[1], "name"), "1");
  EXPECT_EQ(Text(Lines(numbered.out)[2], "name"), "2");
  // A header-less file names its columns.
  const CliRun bare = RunCliOn({"spectrum", "-"}, "400,1,0.5\n500,1,0.5\n600,1,0.5\n");
  EXPECT_EQ(Text(Lines(bare.out)[1], "name"), "Spalte 2");
  EXPECT_EQ(Text(Lines(bare.out)[2], "name"), "Spalte 3");
}

TEST(SpectrumCommand, LightSourceGivesHueAndPurityButNoObjectColourContents) {
  // A narrow red LED, 5 nm steps, 600-700 nm: outside object colours, truncated.
  const CliRun run = RunCliOn({"spectrum", "--emission", "-"},
                              "nm,LED\n600,0\n620,0.1\n625,0.5\n630,1\n635,0.5\n640,0.1\n"
                              "645,0\n650,-0.001\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string row = Lines(run.out)[1];
  SCOPED_TRACE(row);
  EXPECT_EQ(Number(row, "Y"), 100);
  EXPECT_EQ(Text(row, "ok"), "1");
  for (const char* column : {"yS", "yV", "W", "S", "V"}) EXPECT_EQ(Text(row, column), "nan");
  EXPECT_GT(Number(row, "lambda"), 600);
  EXPECT_LE(Number(row, "pe"), 1);
  EXPECT_GT(Number(row, "pe"), 0.99);
  EXPECT_EQ(Text(row, "message"),
            "Lichtquelle: W, S, V, yS und yV beschreiben Körperfarben und entfallen. "
            "Messbereich 600 bis 650 nm statt 380 bis 780 nm: jenseits davon gilt 0. "
            "1 negativer Wert (Messrauschen?) ist unverändert verwendet.");
}

// What a row says, whatever other columns the batch row holds.
struct Row {
  std::string name;
  std::string ok;
  std::string message;
};

TEST(SpectrumCommand, UnusableFilesAndSpectraAreNamedWithTheirReason) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string input;
    std::vector<Row> rows;  // after the header
    std::string err;        // after "xyzwsv-cli spectrum: Standardeingabe: "
  } cases[] = {
      {"two wavelengths",
       {},
       "nm,A\n380,1\n390,1\n",
       {},
       "2 Wellenlängen, mindestens 3 sind nötig."},
      {"repeated wavelength",
       {},
       "nm,A\n380,1\n390,1\n390,1\n",
       {},
       "Zeile 4: Wellenlänge 390 nm doppelt."},
      {"falling wavelength",
       {},
       "nm;A\n380;1\n392,5;1\n390;1\n",
       {},
       "Zeile 4: Wellenlänge 390 nm nach 392,5 nm; die Wellenlängen müssen aufsteigen."},
      {"beyond 1000 nm",
       {},
       "nm,A\n380,1\n390,1\n1200,1\n",
       {},
       "Zeile 4: Wellenlänge 1200 nm außerhalb von 300 bis 1000 nm."},
      {"wavelength not a number",
       {},
       "nm,A\n380,1\n390 nm,1\n400,1\n",
       {},
       "Zeile 3: Die Wellenlänge ist keine Zahl: „390 nm“"},
      {"short row", {}, "nm,A,B\n380,1,1\n390,1\n400,1,1\n", {}, "Zeile 3: 2 Felder, erwartet 3."},
      {"empty line",
       {},
       "nm,A\n380,1\n\n400,1\n410,1\n",
       {},
       "Zeile 3: leer, erwartet Wellenlänge und Werte."},
      {"wavelengths only",
       {},
       "nm\n380\n390\n400\n",
       {},
       "Keine Spektren: erwartet neben der "
       "Wellenlänge eine Spalte je Spektrum (CSV) oder Felder wie SPEC_380 (CGATS)."},
      {"nothing", {}, "", {}, "Keine Messwerte gefunden."},
      {"UTF-16",
       {},
       "\xFF\xFEn",
       {},
       "Die Eingabe ist UTF-16-kodiert (Byte-Order-Mark am Anfang); bitte als UTF-8 speichern."},
      {"one bad value spoils its own spectrum",
       {},
       "nm,A,B\n380,1,1\n580,1,x\n780,1,1\n",
       {{"A", "1", "Unbunte Farbe: kein Farbton, V = 0."},
        {"B", "0", "Zeile 3: Feld 3 ist keine Zahl: „x“"}},
       "B: Zeile 3: Feld 3 ist keine Zahl: „x“"},
      // As in batch, inf and nan are no numbers: tables mark missing values so.
      {"a value that is no finite number",
       {},
       "nm,A\n380,1\n390,inf\n400,1\n",
       {{"A", "0", "Zeile 3: Feld 2 ist keine Zahl: „inf“"}},
       "A: Zeile 3: Feld 2 ist keine Zahl: „inf“"},
      {"dark light",
       {"--emission"},
       "nm,A\n380,0\n390,0\n400,0\n",
       {{"A", "0", "Lichtquelle ohne Leuchtdichte (Summe S·yq ≤ 0): keine Farbe bestimmbar."}},
       "A: Lichtquelle ohne Leuchtdichte (Summe S·yq ≤ 0): keine Farbe bestimmbar."},
      {"CGATS without END_DATA",
       {},
       "X\nBEGIN_DATA_FORMAT\nnm380 nm390 nm400\nEND_DATA_FORMAT\n"
       "BEGIN_DATA\n1 1 1\n",
       {},
       "BEGIN_DATA ohne END_DATA."},
      {"CGATS with a wrong set count",
       {},
       "X\nNUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\n"
       "nm380 nm390 nm400\nEND_DATA_FORMAT\nBEGIN_DATA\n1 1 1\nEND_DATA\n",
       {},
       "NUMBER_OF_SETS nennt 2, gefunden 1 Zeilen."},
      {"CGATS row too short",
       {},
       "X\nBEGIN_DATA_FORMAT\nSPEC_380 SPEC_390 SPEC_400\n"
       "END_DATA_FORMAT\nBEGIN_DATA\n1 1\nEND_DATA\n",
       {},
       "Zeile 6: 2 Felder, erwartet 3."},
      {"CGATS wavelengths out of order",
       {},
       "X\nBEGIN_DATA_FORMAT\nSPEC_390 SPEC_380 SPEC_400\n"
       "END_DATA_FORMAT\nBEGIN_DATA\n1 1 1\nEND_DATA\n",
       {},
       "Feld SPEC_380: Wellenlänge 380 nm nach 390 nm; die Wellenlängen müssen aufsteigen."},
      {"CGATS without spectral fields",
       {},
       "X\nBEGIN_DATA_FORMAT\nRGB_R RGB_G\n"
       "END_DATA_FORMAT\nBEGIN_DATA\n1 1\nEND_DATA\n",
       {},
       "Keine Spektren: erwartet neben der "
       "Wellenlänge eine Spalte je Spektrum (CSV) oder Felder wie SPEC_380 (CGATS)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"spectrum"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("-");
    const CliRun run = RunCliOn(args, c.input);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), c.rows.size() + 1) << run.out;
    EXPECT_EQ(lines[0], "name," + std::string(BatchHeader()));
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(Text(lines[i + 1], "name"), c.rows[i].name);
      EXPECT_EQ(Text(lines[i + 1], "ok"), c.rows[i].ok);
      EXPECT_EQ(Text(lines[i + 1], "message"), c.rows[i].message);
      if (c.rows[i].ok == "0") {
        EXPECT_EQ(Text(lines[i + 1], "X"), "");
      }
    }
    EXPECT_EQ(run.err, "xyzwsv-cli spectrum: Standardeingabe: " + c.err + "\n");
  }
}

// Faults that used to be dropped without a word, or taken for another: each is named.
TEST(SpectrumCommand, BadKeywordsAndSpectralFieldsAreNamed) {
  const auto cgats = [](const std::string& keywords, const std::string& fields) {
    return "CGATS.17\n" + keywords + "BEGIN_DATA_FORMAT\n" + fields +
           " SPEC_400 SPEC_500 SPEC_600\nEND_DATA_FORMAT\nBEGIN_DATA\n1 1 1\nEND_DATA\n";
  };
  const struct {
    std::string input;
    std::string err;  // after "xyzwsv-cli spectrum: Standardeingabe: "
  } cases[] = {
      {cgats("NUMBER_OF_SETS abc\n", ""), "Zeile 2: NUMBER_OF_SETS nennt keine Anzahl: „abc“"},
      {cgats("NUMBER_OF_SETS -3\n", ""), "Zeile 2: NUMBER_OF_SETS nennt keine Anzahl: „-3“"},
      {cgats("NUMBER_OF_SETS 99999999999999999999\n", ""),
       "Zeile 2: NUMBER_OF_SETS nennt keine Anzahl: „99999999999999999999“"},
      {cgats("NUMBER_OF_SETS 1 junk\n", ""),
       "Zeile 2: NUMBER_OF_SETS nennt keine Anzahl: „1 junk“"},
      {cgats("NUMBER_OF_SETS\n", ""), "Zeile 2: NUMBER_OF_SETS ohne Anzahl."},
      {cgats("NUMBER_OF_FIELDS x\n", ""), "Zeile 2: NUMBER_OF_FIELDS nennt keine Anzahl: „x“"},
      {cgats("", "SPEC_-5"),
       "Feld „SPEC_-5“ nennt keine Wellenlänge (erwartet Ziffern wie SPEC_380 oder SPEC_380.5)."},
      {cgats("", "SPEC_1e400"),
       "Feld „SPEC_1e400“ nennt keine Wellenlänge (erwartet Ziffern wie SPEC_380 oder "
       "SPEC_380.5)."},
      {cgats("", "SPEC_nan"),
       "Feld „SPEC_nan“ nennt keine Wellenlänge (erwartet Ziffern wie SPEC_380 oder SPEC_380.5)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun run = RunCliOn({"spectrum", "-"}, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out).size(), 1u) << run.out;
    EXPECT_EQ(run.err, "xyzwsv-cli spectrum: Standardeingabe: " + c.err + "\n");
  }
  // Given right, the keywords still pass, and other fields are still skipped.
  const CliRun right =
      RunCliOn({"spectrum", "-"},
               "CGATS.17\nNUMBER_OF_SETS 1\nNUMBER_OF_FIELDS \"4\"\nBEGIN_DATA_FORMAT\n"
               "RGB_R SPEC_400 SPEC_500 SPEC_600\nEND_DATA_FORMAT\nBEGIN_DATA\n"
               "7 1 1 1\nEND_DATA\n");
  EXPECT_EQ(right.status, 0) << right.err;
}

// Values so large that the sums overflow give the outcome that says so, for factors and
// for light sources alike.
TEST(SpectrumCommand, SumsThatOverflowAreNotComputable) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"spectrum", "-"}, {"spectrum", "--emission", "-"}}) {
    SCOPED_TRACE(args[1]);
    const CliRun run = RunCliOn(args, "nm,A\n380,1e308\n580,1e308\n780,1e308\n");
    const std::string row = Lines(run.out).at(1);
    EXPECT_EQ(Text(row, "ok"), "0");
    EXPECT_EQ(Text(row, "message").find("Die Werte liegen außerhalb des berechenbaren Bereichs."),
              0u)
        << row;
  }
}

// Names from a file reach the terminal and the CSV only escaped, as in every message.
TEST(SpectrumCommand, NamesWithControlCharactersAreEscapedEverywhere) {
  const CliRun csv =
      RunCliOn({"spectrum", "-"}, "nm,\x1b[2Jclear,bad\xff\n380,1,x\n580,1,1\n780,1,1\n");
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 3u) << csv.out;
  EXPECT_EQ(Text(lines[1], "name"), "\\x1b[2Jclear");
  EXPECT_EQ(Text(lines[2], "name"), "bad\\xff");
  EXPECT_EQ(csv.err.find('\x1b'), std::string::npos);
  EXPECT_NE(csv.err.find(": bad\\xff: Zeile 2: Feld 3"), std::string::npos) << csv.err;
  using namespace std::string_literals;
  const CliRun cgats = RunCliOn({"spectrum", "-"},
                                "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_NAME SPEC_400 SPEC_500 "
                                "SPEC_600\nEND_DATA_FORMAT\nBEGIN_DATA\n\"a\x07\0b\" 1 1 1\n"
                                "END_DATA\n"s);
  EXPECT_EQ(Text(Lines(cgats.out).at(1), "name"), "a\\x07\\x00b");
  EXPECT_EQ(cgats.out.find('\x07'), std::string::npos);
  EXPECT_EQ(cgats.out.find('\0'), std::string::npos);
}

TEST(SpectrumCommand, SeveralFilesNameTheirFileInAColumnOfItsOwn) {
  const std::string tcs = kDataDir + "/CIE-TCS.sp";
  const CliRun one = RunCliOn({"spectrum", tcs});
  EXPECT_EQ(Lines(one.out).at(0), "name," + std::string(BatchHeader()));
  const CliRun two = RunCliOn({"spectrum", tcs, "-"}, "nm,A\n380,1\n580,1\n780,1\n");
  const std::vector<std::string> lines = Lines(two.out);
  ASSERT_EQ(lines.size(), 17u) << two.out;
  EXPECT_EQ(lines[0], "file,name," + std::string(BatchHeader()));
  EXPECT_EQ(lines[1], tcs + "," + Lines(one.out)[1]);
  EXPECT_EQ(lines[16].substr(0, 4), "-,A,");
}

TEST(SpectrumCommand, ADirectoryIsRefusedBeforeAnythingIsWritten) {
  const CliRun run = RunCliOn({"spectrum", kDataDir});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "xyzwsv-cli spectrum: „" + kDataDir + "“ ist ein Verzeichnis, keine Datei.\n");
}

TEST(SpectrumCommand, AnUnreadableFileIsNamedAndTheOthersStillRun) {
  const CliRun run = RunCliOn({"spectrum", kDataDir + "/fehlt.csv", kDataDir + "/CIE-TCS.sp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "xyzwsv-cli spectrum: Die Datei „" + kDataDir +
                         "/fehlt.csv“ kann nicht gelesen werden.\n");
  EXPECT_EQ(Lines(run.out).size(), 16u);
}

TEST(SpectrumFileKind, SpectraAreToldFromColourListsByTheirFirstLines) {
  // What the browser page reads as spectra rather than as colours X, Y, Z.
  const struct {
    const char* start;
    bool spectra;
  } cases[] = {
      {"CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPEC_380\n", true},
      {"\xEF\xBB\xBFnm,Probe A,Probe B\n380,0.1,0.2\n", true},
      {"Wellenlänge;1;2\n380;0,1;0,2\n", true},
      {"Wavelength (nm),LED\n", true},
      {"lambda,S\n", true},
      {"\xCE\xBB/nm,S\n", true},
      {"WL,S\n", true},
      {"380,0.1\n385,0.2\n", true},           // two fields: no colour
      {"380,0.1,0.2,0.3\n", true},            // four fields
      {"380,0.1,0.2\n385,0.2,0.3\n", false},  // three: read as a colour, the user may say otherwise
      {"1200,0.1\n", false},                  // no wavelength the reader takes
      {"X,Y,Z\n40,20,60\n", false},
      {"55.0609,84.1342,8.3757\n", false},
      {"40;20;60\n", false},
      {"Probe,X,Y,Z\n", false},
      {"", false},
      {"\xFF\xFEn\0m\0", false},  // UTF-16: neither reader takes it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(LooksLikeSpectrumFile(c.start), c.spectra);
  }
}

}  // namespace
}  // namespace xyzwsv
