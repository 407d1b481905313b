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

// The directory comes from the build as a string literal in a macro. It must hold CIE-TCS.sp,
// which several tests below read, and it must not hold fehlt.csv, whose absence one of them relies
// on.
const std::string kDataDir = XYZWSV_TEST_DATA_DIR;

// Splits the program's output at each \n and drops the \n itself. The newline that ends the last
// line opens no further entry, so "a\nb\n" gives two lines and an empty output gives none; an
// empty line in the middle stays as an empty string. The line counts asserted below, such as 16
// for a header and 15 samples, depend on this.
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

// Splits with the program's own CSV splitter, so a quoted message that contains commas stays one
// field. The splitter is called twice: the first call, with no buffer and a capacity of 0, only
// returns the number of fields; the second fills a vector of exactly that size.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields(static_cast<std::size_t>(SplitCsvFields(row, nullptr, 0)));
  SplitCsvFields(row, fields.data(), static_cast<std::int64_t>(fields.size()));
  return fields;
}

// The column of the output named `name`.
std::size_t Column(const std::string& name) {
  // The batch header has no name column, so it is put in front here just as the command does for a
  // single input. The index found therefore fits only rows that begin with the name. Rows from
  // several files begin with a file column, which moves everything one place to the right, so Text
  // and Number must not be used on them.
  const std::vector<std::string> header = Fields("name," + std::string(BatchHeader()));
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  // A function that returns a value cannot use the ASSERT macros, so a misspelt column is recorded
  // as a failure and the search falls back to index 0. The test goes on with the name field but is
  // already marked as failed.
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// For fields that are known to hold a number. std::stod throws on an empty field, and a failed row
// leaves its X empty, so such rows are looked at with Text instead. The text "nan" does convert,
// but the result equals nothing, not even itself.
double Number(const std::string& row, const std::string& column) {
  return std::stod(Fields(row)[Column(column)]);
}
std::string Text(const std::string& row, const std::string& column) {
  return Fields(row)[Column(column)];
}

// Runs the command once over the whole sample file and compares its rows with the table by
// position. The table must therefore keep the order of the spectra in the file; the name check in
// the loop shows at once when the two have drifted apart.
TEST(SpectrumCommand, TestColourSamplesMatchTheExactReferenceComputation) {
  // The CIE test-colour samples (CIE-TCS.sp from Debian's colord-data: 5 nm, 360-830 nm)
  // as reflectance factors. The reference values come from data/tcs_reference.py, written
  // apart from the program: exact rational arithmetic on the files' decimal texts, Sprague's
  // interpolation in the CIE 167 form on the samples themselves, X = 100·Σβx̄/Σx̄ and so on
  // over 360-830 nm at 1 nm; rounded to 15 significant digits here. The program's doubles
  // must agree to rounding.
  const struct {
    const char* name;
    // x and y are the shares of X and Y in the sum X + Y + Z. For TCS01 the sum is 35.5353 +
    // 30.5581 + 22.6616 = 88.7550, and 35.5353 / 88.7550 gives x = 0.40038. A changed reference
    // row has to keep this relation.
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
  // Nothing on stderr is part of the expectation: measured spectra over the full range must raise
  // no remark there, just as the message field of each row must stay empty.
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // One header and 15 samples. This is an ASSERT because the loop reads lines[1] to lines[15];
  // with fewer lines it would index past the end of the vector. The output is printed on failure,
  // as the count alone says little.
  ASSERT_EQ(lines.size(), 16u) << run.out;
  EXPECT_EQ(lines[0], "name," + std::string(BatchHeader()));
  for (std::size_t i = 0; i < 15; ++i) {
    const auto& r = reference[i];
    const std::string& row = lines[i + 1];
    SCOPED_TRACE(row);
    EXPECT_EQ(Text(row, "name"), r.name);
    EXPECT_EQ(Text(row, "ok"), "1");
    EXPECT_EQ(Text(row, "message"), "");
    // The reference has 15 significant digits, so a value between 10 and 100 carries 13 decimals
    // and is itself off by up to 5e-14. The tolerance of 1e-12 covers this and the rounding in the
    // program's sums, but no difference in method, such as another interpolation.
    EXPECT_NEAR(Number(row, "X"), r.X, 1e-12);
    EXPECT_NEAR(Number(row, "Y"), r.Y, 1e-12);
    EXPECT_NEAR(Number(row, "Z"), r.Z, 1e-12);
    // The chromaticities lie below 1 and have 15 decimals in the table, which leaves a reference
    // error of at most 5e-16. The bound can therefore be a hundred times tighter than the one for
    // X, Y and Z.
    EXPECT_NEAR(Number(row, "x"), r.x, 1e-14);
    EXPECT_NEAR(Number(row, "y"), r.y, 1e-14);
  }
}

// Goes through four conditions, D65 and A with the 2 and the 10 degree observer, with one run of
// the program for each. The white of the illuminant scales the result, so Y stays comparable
// between conditions while X and Z shift strongly: TCS01 has Z = 24.6 under D65 and 8.0 under A.
TEST(SpectrumCommand, TestColourSamplesUnderAnIlluminantMatchTheExactReferenceComputation) {
  // The same samples under the CIE illuminants D65 and A, with the 1931 and the 1964 observer:
  // the CIE's rule X = 100·ΣβSx̄/ΣSȳ (and Y, Z likewise), from data/tcs_reference.py
  // ILLUMINANT OBSERVER, exact rational arithmetic apart from the program.
  const struct {
    // Illuminant and observer are kept as the very texts that go on the command line, so a block
    // of the table also says how its run is started.
    const char* illuminant;
    const char* observer;
    const char* name;
    double X, Y, Z, x, y;
  } reference[] = {
      // clang-format off
      {"D65", "2", "TCS01", 33.0207597356969, 29.882184008999, 24.5878530213997, 0.377419808211108, 0.341546598196931},
      {"D65", "2", "TCS02", 27.4752171340557, 28.9059918187994, 14.8138526325197, 0.385914648042103, 0.406011192000112},
      {"D65", "2", "TCS03", 23.9543535050328, 30.4816907243927, 9.83783737045432, 0.372691875903098, 0.474246925277493},
      {"D65", "2", "TCS04", 20.4857350715082, 29.5402138877652, 21.2714604775481, 0.287327901999877, 0.414323803923642},
      {"D65", "2", "TCS05", 25.0029216004718, 30.8224881878893, 40.3388685803185, 0.260002175699944, 0.320519102423048},
      {"D65", "2", "TCS06", 28.2017551390026, 29.8231243528727, 57.803469886034, 0.243478865843021, 0.25747690019798},
      {"D65", "2", "TCS07", 33.3013753406296, 29.3624564254077, 53.2597344888874, 0.287270107506849, 0.253291521077237},
      {"D65", "2", "TCS08", 37.6036140373863, 31.3152825964954, 45.3933639842271, 0.328955212975898, 0.273945090641787},
      {"D65", "2", "TCS09", 20.5972027690591, 11.2455631741462, 4.33752396052164, 0.569293469562205, 0.310820151084189},
      {"D65", "2", "TCS10", 54.9976052782159, 59.1127289228237, 12.0238312069147, 0.436024649628733, 0.468649621866019},
      {"D65", "2", "TCS11", 12.2246721050805, 20.4384356178597, 15.3985637994947, 0.254353869057052, 0.425254365286051},
      {"D65", "2", "TCS12", 6.46018681606484, 6.60045231538936, 27.687186037442, 0.158540653133951, 0.161982934991771},
      {"D65", "2", "TCS13", 58.9856551361761, 57.170982604224, 41.3220061586464, 0.374562884691778, 0.363039591837444},
      {"D65", "2", "TCS14", 9.40740528022086, 11.7426131066034, 5.49677989208754, 0.353040736142242, 0.440676323800465},
      {"D65", "2", "TCS15", 34.984216806839, 32.7239127976664, 24.4561111589915, 0.37958558023184, 0.355060840588265},
      {"D65", "10", "TCS01", 32.360398361144, 29.3644600603093, 24.3336914724047, 0.376027697434553, 0.341214906555206},
      {"D65", "10", "TCS02", 27.2005145528104, 28.0131125581467, 14.2930259289936, 0.391336848534143, 0.40302778702415},
      {"D65", "10", "TCS03", 24.1935073718714, 29.1610675468149, 9.23606855859414, 0.386535527161553, 0.465901386001886},
      {"D65", "10", "TCS04", 20.917669449359, 29.389136908842, 20.0909901970934, 0.297135286513252, 0.417472397531052},
      {"D65", "10", "TCS05", 25.3621141296444, 31.456859080578, 39.3939849802076, 0.263603932429209, 0.326950336755231},
      {"D65", "10", "TCS06", 28.3498124345875, 31.3067958636319, 57.1957772922887, 0.242612183665083, 0.267917473018839},
      {"D65", "10", "TCS07", 32.9531818127471, 30.2395030660507, 53.4035685593883, 0.282626421012896, 0.259352270543429},
      {"D65", "10", "TCS08", 36.6960637192539, 31.7130994609376, 45.4547121556799, 0.322280122743137, 0.278517654237496},
      {"D65", "10", "TCS09", 18.9721875865498, 10.7761122958834, 4.35986905572134, 0.556235886510074, 0.315939337447954},
      {"D65", "10", "TCS10", 54.4167270771687, 56.0482859641001, 11.0569307463048, 0.447793422168195, 0.461219465531882},
      {"D65", "10", "TCS11", 12.6701981978053, 20.5464598923754, 14.5450434108507, 0.265279456125148, 0.430186933183939},
      {"D65", "10", "TCS12", 6.37920255169657, 7.9905313845531, 26.6093707765017, 0.15566964179458, 0.19499038450361},
      {"D65", "10", "TCS13", 58.0710803819243, 56.0097137092611, 40.4003386922505, 0.375910503344981, 0.362566694715917},
      {"D65", "10", "TCS14", 9.50234088993819, 11.3053412307548, 5.27086916439701, 0.364373802289048, 0.433511091439288},
      {"D65", "10", "TCS15", 34.0811357290439, 32.2801468672632, 23.6543930304693, 0.378613341417903, 0.358605838844152},
      {"A", "2", "TCS01", 42.3553478399066, 32.7807087386769, 7.9950942630365, 0.509500318606213, 0.394325212712743},
      {"A", "2", "TCS02", 35.2822855457699, 30.5554797730518, 5.10996642993939, 0.497299697624033, 0.430675921835731},
      {"A", "2", "TCS03", 29.6622513071495, 30.5289295343686, 3.62644282419856, 0.464797176756745, 0.478377723593756},
      {"A", "2", "TCS04", 22.7240097564457, 27.0428969446386, 7.62646453756968, 0.395934395663123, 0.471185022956543},
      {"A", "2", "TCS05", 25.5770731129824, 28.1402696316225, 13.40406539372, 0.381056861326162, 0.419244327735655},
      {"A", "2", "TCS06", 27.6525378188388, 27.2249163904749, 18.6172294441307, 0.376252219129632, 0.370433819660356},
      {"A", "2", "TCS07", 36.9935831295699, 29.7752327575258, 16.7123395449471, 0.44313693237852, 0.356670108402657},
      {"A", "2", "TCS08", 46.3821582991741, 33.8426625819519, 14.3267204040317, 0.490548939432836, 0.357928195796258},
      {"A", "2", "TCS09", 33.4847641520944, 16.5920067271062, 1.36317807627989, 0.650948627127806, 0.322550995170427},
      {"A", "2", "TCS10", 73.6302056489578, 63.8246514532747, 4.62838476379939, 0.518218789787909, 0.449206047208959},
      {"A", "2", "TCS11", 12.8972636047416, 17.6630132999981, 5.57877619177264, 0.356878847110309, 0.488751413957294},
      {"A", "2", "TCS12", 3.89014138524115, 4.65183306609839, 9.18050607919421, 0.219503211107434, 0.262482052559394},
      {"A", "2", "TCS13", 75.0493419012588, 61.3923490370351, 13.7643699608981, 0.499642567363688, 0.408720851006388},
      {"A", "2", "TCS14", 11.3507863651592, 11.6845338110947, 1.91744882972265, 0.454890852491781, 0.468266019226008},
      {"A", "2", "TCS15", 46.1818304135745, 35.5331806403834, 8.28084311665919, 0.513155087411265, 0.394831306040147},
      {"A", "10", "TCS01", 42.1907207470064, 32.5097209997516, 7.92499872956639, 0.510626273261391, 0.393458973559929},
      {"A", "10", "TCS02", 35.5207454761388, 30.1484070981482, 4.89315177002617, 0.503395485822191, 0.427259389815802},
      {"A", "10", "TCS03", 30.4174345114148, 29.9359200877279, 3.33918771969102, 0.477566657005941, 0.470006675787471},
      {"A", "10", "TCS04", 23.5913310155648, 27.0858101370776, 7.17853622154858, 0.407761728602433, 0.468161663061963},
      {"A", "10", "TCS05", 26.3772133380616, 28.491364983345, 13.1509747002642, 0.387788689667776, 0.418870217719128},
      {"A", "10", "TCS06", 28.1271953707704, 27.9225206248783, 18.5897328196987, 0.376840877273291, 0.374098698048489},
      {"A", "10", "TCS07", 36.9131672846638, 30.1078699318781, 16.9237170750896, 0.439731673481635, 0.358662910934026},
      {"A", "10", "TCS08", 45.6813949907935, 33.9457996107072, 14.4660770210761, 0.48549055849635, 0.360767555695897},
      {"A", "10", "TCS09", 31.6580075664343, 16.3065034911759, 1.37363943939405, 0.641653715178411, 0.330504960703097},
      {"A", "10", "TCS10", 74.139876557121, 62.3836066544305, 4.14456575772763, 0.527055554551074, 0.443480997366038},
      {"A", "10", "TCS11", 13.5346727575625, 17.8486101419607, 5.22310952592593, 0.369735225483543, 0.487581784474128},
      {"A", "10", "TCS12", 3.96653023150485, 5.30539236412163, 9.00588954289478, 0.217013404090374, 0.290264082151293},
      {"A", "10", "TCS13", 75.1642400886528, 60.8229826592748, 13.4579785308244, 0.502955193244734, 0.406991874873419},
      {"A", "10", "TCS14", 11.6393904422068, 11.4823189880623, 1.82209405218544, 0.466624524619669, 0.460327511645887},
      {"A", "10", "TCS15", 45.724771758295, 35.3423204481929, 8.02401065870778, 0.513236117724139, 0.396698652408306},
      // clang-format on
  };
  // The table is 60 rows in blocks of 15, one block for each condition, so first takes the values
  // 0, 15, 30 and 45. The options are read from the first row of a block only. A block that is
  // added must have 15 rows in the order of the file, or the rows after it are compared under the
  // wrong condition.
  for (std::size_t first = 0; first < std::size(reference); first += 15) {
    const auto& condition = reference[first];
    SCOPED_TRACE(std::string(condition.illuminant) + ", " + condition.observer + " degrees");
    const CliRun run =
        RunCliOn({"spectrum", "--illuminant", condition.illuminant, "--observer",
                  condition.observer, kDataDir + "/CIE-TCS.sp"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Guards the indexing below. A failed ASSERT leaves the whole test, so the conditions after
    // this one are then not run.
    ASSERT_EQ(lines.size(), 16u) << run.out;
    for (std::size_t i = 0; i < 15; ++i) {
      // The row i of the output belongs to row first + i of the table: in the third block, where
      // first is 30, the sample TCS02 with i = 1 is found at index 31.
      const auto& r = reference[first + i];
      const std::string& row = lines[i + 1];
      SCOPED_TRACE(row);
      EXPECT_EQ(Text(row, "name"), r.name);
      EXPECT_EQ(Text(row, "ok"), "1");
      EXPECT_NEAR(Number(row, "X"), r.X, 1e-12);
      EXPECT_NEAR(Number(row, "Y"), r.Y, 1e-12);
      EXPECT_NEAR(Number(row, "Z"), r.Z, 1e-12);
      EXPECT_NEAR(Number(row, "x"), r.x, 1e-14);
      EXPECT_NEAR(Number(row, "y"), r.y, 1e-14);
    }
  }
}

// Two spectra in three spellings; every spelling must give the same rows.
const char* const kCommaCsv =
    "nm,Probe A,Probe B\n"
    "380,0.10,0.50\n400,0.12,0.52\n450,0.30,0.40\n500,0.55,0.35\n"
    "550,0.70,0.20\n600,0.60,0.25\n650,0.40,0.45\n700,0.35,0.60\n780,0.33,0.70\n";
// The spelling of a German spreadsheet export: a byte order mark, CRLF line ends, decimal commas,
// a quoted name and a header word with an umlaut. The semicolon is what makes the decimal commas
// possible. Some zeros are dropped, 0,5 for 0.50, which must not change the value.
const char* const kSemicolonCsv =
    "\xEF\xBB\xBFWellenl\xC3\xA4nge;\"Probe A\";Probe B\r\n"
    "380;0,10;0,5\r\n400;0,12;0,52\r\n450;0,3;0,40\r\n500;0,55;0,35\r\n"
    "550;0,70;0,2\r\n600;0,60;0,25\r\n650;0,40;0,45\r\n700;0,35;0,60\r\n780;0,33;0,70\r\n";
// The same numbers turned round: in CGATS a spectrum is a row and the wavelengths are fields,
// while in the CSV a spectrum is a column. The 11 fields are two for the sample and nine
// wavelengths, and their list runs over two lines. SAMPLE_NAME, not SAMPLE_ID, has to become the
// name, or the rows would differ from those of the CSV.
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

// The rows of the plain comma file serve as the yardstick: they are checked for their names and
// for ok, and the outputs of the other spellings must then equal them byte for byte, with header,
// numbers and messages.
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
  // Since the texts are compared whole, the scaling may not shift even the last printed digit: 55
  // with the option has to give the same output as 0.55 without it.
  EXPECT_EQ(RunCliOn({"spectrum", "--percent", "-"}, percent).out, comma.out);
  const CliRun unscaled = RunCliOn({"spectrum", "-"}, percent);
  // The same file without the option is read as factors of 10 to 72. The row must then carry a
  // hint that names the option; only the name is looked for, so the wording around it may change.
  EXPECT_NE(Text(Lines(unscaled.out)[1], "message").find("--percent"), std::string::npos);
  // Sample numbers as names, and an empty corner cell.
  const CliRun numbered = RunCliOn({"spectrum", "-"}, ";1;2\n400;1;1\n500;1;1\n600;1;1\n");
  // The header consists of an empty cell and two numbers, so it could be mistaken for data. That
  // the rows are called 1 and 2 shows that the line was taken as the header.
  EXPECT_EQ(Text(Lines(numbered.out)[1], "name"), "1");
  EXPECT_EQ(Text(Lines(numbered.out)[2], "name"), "2");
  // A header-less file names its columns.
  const CliRun bare = RunCliOn({"spectrum", "-"}, "400,1,0.5\n500,1,0.5\n600,1,0.5\n");
  // The numbers count the columns of the file from 1, and the wavelengths take column 1. The first
  // spectrum is therefore column 2, not 1.
  EXPECT_EQ(Text(Lines(bare.out)[1], "name"), "Spalte 2");
  EXPECT_EQ(Text(Lines(bare.out)[2], "name"), "Spalte 3");
}

// A light source has no reflectance, so the quantities that describe object colours have to drop
// out while those of the chromaticity remain. The row still counts as ok: the missing fields are
// explained in its message and are no error.
TEST(SpectrumCommand, LightSourceGivesHueAndPurityButNoContentsAndNoWaterColourClass) {
  // A narrow red LED, 5 nm steps, 600-700 nm: outside object colours, truncated.
  const CliRun run = RunCliOn({"spectrum", "--emission", "-"},
                              "nm,LED\n600,0\n620,0.1\n625,0.5\n630,1\n635,0.5\n640,0.1\n"
                              "645,0\n650,-0.001\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string row = Lines(run.out)[1];
  SCOPED_TRACE(row);
  // The input peaks at 1 and its absolute level means nothing, so a light source is scaled to Y =
  // 100. The comparison is exact on purpose: the scaled value must be 100 itself, not a neighbour
  // of it.
  EXPECT_EQ(Number(row, "Y"), 100);
  EXPECT_EQ(Text(row, "ok"), "1");
  // Compared as text, because a NaN read as a number is unequal to everything, including another
  // NaN, and the check could never hold.
  for (const char* column : {"yS", "yV", "W", "S", "V"}) EXPECT_EQ(Text(row, column), "nan");
  // The band is centred on 630 nm and the colour of so narrow a band lies almost on the spectrum
  // locus. The dominant wavelength must thus stay in the red above 600 nm, and pe must come close
  // to 1 without passing it.
  EXPECT_GT(Number(row, "lambda"), 600);
  EXPECT_LE(Number(row, "pe"), 1);
  EXPECT_GT(Number(row, "pe"), 0.99);
  // Its hue angle, but no Forel-Ule class: that scale orders water colours.
  EXPECT_GE(Number(row, "alpha"), 0);
  EXPECT_EQ(Text(row, "fu"), "0");
  // Pins the three notes and their order in one field: what is left out for a light source, then
  // the measured range, then the negative value. The range is that of the input, 600 to 650 nm.
  // The count of 1 stands for the -0.001 at 650 nm, which enters the sums as it is; the sentence
  // is in the singular to match.
  EXPECT_EQ(Text(row, "message"),
            "Lichtquelle: W, S, V, yS und yV beschreiben Körperfarben, die Forel-Ule-Klasse "
            "Wasserfarben; sie entfallen. "
            "Messbereich 600 bis 650 nm statt 380 bis 780 nm: jenseits davon gilt 0. "
            "1 negativer Wert (Messrauschen?) ist unverändert verwendet.");
}

// What a row says, whatever other columns the batch row holds.
struct Row {
  std::string name;
  // Kept as the text "0" or "1" that stands in the CSV, so that an empty or unexpected field fails
  // the comparison and is not converted.
  std::string ok;
  std::string message;
};

// Tells two kinds of fault apart. One in the wavelengths or in the structure makes the whole file
// unusable, so there are no rows at all. One in a single spectrum spoils only that spectrum: it
// keeps its row, with ok = 0 and the reason, and its neighbours are computed as usual.
TEST(SpectrumCommand, UnusableFilesAndSpectraAreNamedWithTheirReason) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string input;
    // An empty list stands for a file that is refused as a whole; the loop below takes it to mean
    // that stdout is empty, without even a header.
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
    // The options of the case go between the command and the "-" that stands for standard input,
    // so a case can ask for another mode, as the dark light does with --emission.
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("-");
    const CliRun run = RunCliOn(args, c.input);
    // One unusable spectrum is enough for status 1, even when another one in the same file gave a
    // good row, as A does beside B.
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    // Nothing but rows reaches the output: a file that gives none leaves it empty.
    ASSERT_EQ(lines.size(), c.rows.empty() ? 0 : c.rows.size() + 1) << run.out;
    if (c.rows.empty()) continue;
    EXPECT_EQ(lines[0], "name," + std::string(BatchHeader()));
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(Text(lines[i + 1], "name"), c.rows[i].name);
      EXPECT_EQ(Text(lines[i + 1], "ok"), c.rows[i].ok);
      EXPECT_EQ(Text(lines[i + 1], "message"), c.rows[i].message);
      // A spectrum that failed must not show a number that could be taken for a result, so its X
      // is empty. An empty field cannot go through Number, hence the comparison as text.
      if (c.rows[i].ok == "0") {
        EXPECT_EQ(Text(lines[i + 1], "X"), "");
      }
    }
    // All of stderr is compared, not searched: the spoiled spectrum is reported once, under its
    // name, and a good spectrum beside it adds no line.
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
    // The counts cover a word, a negative number, 20 nines, which exceed the 64-bit range of about
    // 1.8e19, a number with text after it, and no number at all. The field names have the prefix
    // SPEC_ but then a sign, an exponent or nan where plain digits are needed.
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
    EXPECT_EQ(run.out, "");  // no header without a row
    EXPECT_EQ(run.err, "xyzwsv-cli spectrum: Standardeingabe: " + c.err + "\n");
  }
  // Given right, the keywords still pass, and other fields are still skipped.
  const CliRun right =
      RunCliOn({"spectrum", "-"},
               "CGATS.17\nNUMBER_OF_SETS 1\nNUMBER_OF_FIELDS \"4\"\nBEGIN_DATA_FORMAT\n"
               "RGB_R SPEC_400 SPEC_500 SPEC_600\nEND_DATA_FORMAT\nBEGIN_DATA\n"
               "7 1 1 1\nEND_DATA\n");
  // The 4 in the file counts RGB_R together with the three spectral fields, and it is quoted,
  // which is allowed as well. The first value of the data row, 7, belongs to RGB_R and is no part
  // of the spectrum.
  EXPECT_EQ(right.status, 0) << right.err;
}

// Values so large that the sums overflow give the outcome that says so, for factors and
// for light sources alike.
TEST(SpectrumCommand, SumsThatOverflowAreNotComputable) {
  // The two argument lists differ only in --emission, and args[1] is "-" or "--emission", which is
  // enough to tell the runs apart in a failure.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"spectrum", "-"}, {"spectrum", "--emission", "-"}}) {
    SCOPED_TRACE(args[1]);
    // Each value alone is a finite double, as the largest is about 1.8e308, so the reader has no
    // reason to refuse it. Adding just two of them would already give 2e308, so the overflow
    // arises in the computation and has to be noticed there.
    const CliRun run = RunCliOn(args, "nm,A\n380,1e308\n580,1e308\n780,1e308\n");
    // With at() a missing row ends in an exception that the test reports, where an index past the
    // end would be undefined.
    const std::string row = Lines(run.out).at(1);
    EXPECT_EQ(Text(row, "ok"), "0");
    // A position of 0 means that the message begins with this sentence; other notes may follow it.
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
  // The expected text is a backslash followed by x1b as ordinary characters. The rest of the name,
  // which is harmless without the control character, stays readable.
  EXPECT_EQ(Text(lines[1], "name"), "\\x1b[2Jclear");
  EXPECT_EQ(Text(lines[2], "name"), "bad\\xff");
  EXPECT_EQ(csv.err.find('\x1b'), std::string::npos);
  EXPECT_NE(csv.err.find(": bad\\xff: Zeile 2: Feld 3"), std::string::npos) << csv.err;
  using namespace std::string_literals;
  // The s suffix makes the joined literal a std::string of its full length. As a plain C string it
  // would end at the \0 inside the name, and the program would get a file that breaks off there.
  const CliRun cgats = RunCliOn({"spectrum", "-"},
                                "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_NAME SPEC_400 SPEC_500 "
                                "SPEC_600\nEND_DATA_FORMAT\nBEGIN_DATA\n\"a\x07\0b\" 1 1 1\n"
                                "END_DATA\n"s);
  EXPECT_EQ(Text(Lines(cgats.out).at(1), "name"), "a\\x07\\x00b");
  EXPECT_EQ(cgats.out.find('\x07'), std::string::npos);
  // The search covers the length of the string and not its terminator, so a hit could only be a
  // zero byte that the program itself wrote.
  EXPECT_EQ(cgats.out.find('\0'), std::string::npos);
}

// With one input the rows begin with the name; with two, a file column comes first. The second
// input is "-", so the test also covers files and standard input mixed in one run.
TEST(SpectrumCommand, SeveralFilesNameTheirFileInAColumnOfItsOwn) {
  const std::string tcs = kDataDir + "/CIE-TCS.sp";
  const CliRun one = RunCliOn({"spectrum", tcs});
  EXPECT_EQ(Lines(one.out).at(0), "name," + std::string(BatchHeader()));
  const CliRun two = RunCliOn({"spectrum", tcs, "-"}, "nm,A\n380,1\n580,1\n780,1\n");
  const std::vector<std::string> lines = Lines(two.out);
  // The header, 15 samples from the file and one spectrum from standard input. The header is
  // written once and not again for the second input.
  ASSERT_EQ(lines.size(), 17u) << two.out;
  EXPECT_EQ(lines[0], "file,name," + std::string(BatchHeader()));
  // The file column is the only difference: behind it stands exactly the row that the file gives
  // when it is read alone. The path is expected as it was typed.
  EXPECT_EQ(lines[1], tcs + "," + Lines(one.out)[1]);
  EXPECT_EQ(lines[16].substr(0, 4), "-,A,");
}

// The data directory itself serves as the argument. The empty output shows that not even the
// header is written before the argument is refused.
TEST(SpectrumCommand, ADirectoryIsRefusedBeforeAnythingIsWritten) {
  const CliRun run = RunCliOn({"spectrum", kDataDir});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "xyzwsv-cli spectrum: „" + kDataDir + "“ ist ein Verzeichnis, keine Datei.\n");
}

// The missing file is named first on purpose: the error must not stop the run before the good file
// has been read. The status stays 1 all the same, so a caller notices that the output is
// incomplete.
TEST(SpectrumCommand, AnUnreadableFileIsNamedAndTheOthersStillRun) {
  const CliRun run = RunCliOn({"spectrum", kDataDir + "/fehlt.csv", kDataDir + "/CIE-TCS.sp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "xyzwsv-cli spectrum: Die Datei „" + kDataDir +
                         "/fehlt.csv“ kann nicht gelesen werden.\n");
  // The header and all 15 samples of the file that could be read.
  EXPECT_EQ(Lines(run.out).size(), 16u);
}

// Only the beginning of a file is given, so the answer has to come from the header or from the
// shape of the first table line. Two numeric fields, or four, cannot be a colour X, Y, Z, while
// three can and are taken for one. In "1200,0.1" the number of fields would fit, but 1200 nm is
// outside the 300 to 1000 nm that the reader accepts.
TEST(SpectrumFileKind, SpectraAreToldFromColourListsByTheirFirstLines) {
  // What the browser page reads as spectra rather than as colours X, Y, Z.
  const struct {
    // Held as a C string, so the UTF-16 case arrives only up to its first zero byte: the byte
    // order mark and one letter.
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
      // An instrument's leading lines: the table's first line decides.
      {"Device: SR-2000\nIntegration time: 100 ms\n\nnm\tW/nm\n380\t0.1\n", true},
      {"Operator: A\nX,Y,Z\n40,20,60\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(LooksLikeSpectrumFile(c.start), c.spectra);
  }
}

}  // namespace
}  // namespace xyzwsv
