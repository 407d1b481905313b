// batch: one CSV row per input line, every number read back to the very double that
// Characterise produced, malformed lines reported, spreadsheet exports accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_command.h"
#include "batch/batch_reader.h"
#include "batch/batch_writer.h"
#include "batch/csv_line.h"
#include "batch/line_reader.h"
#include "cli_run.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/sensor_route.h"
#include "reports/result_fields.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

using testing_support::CliRun;
using testing_support::RunCliOn;

// The fields of one CSV line after RFC 4180 (no line breaks inside fields).
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The double a CSV field reads back as, with std::from_chars over the whole field.
bool ReadBack(const std::string& field, double& value) {
  const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
  return result.ec == std::errc{} && result.ptr == field.data() + field.size();
}

// Same double, bit for bit (so -0 differs from 0); any NaN matches any NaN.
bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectRowHolds(const std::string& row, double X, double Y, double Z) {
  Characterisation rec;
  Characterise(X, Y, Z, rec);
  const std::vector<std::string> fields = CsvFields(row);
  ASSERT_EQ(fields.size(), 20u) << row;
  const double expected[] = {X,      Y,      Z,     rec.x, rec.y, rec.lambda, rec.edgeX, rec.edgeY,
                             rec.yS, rec.yV, rec.W, rec.S, rec.V, rec.pe,     rec.pc,    rec.alpha};
  const int column[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int k = 0; k < 16; ++k) {
    double value = 0;
    ASSERT_TRUE(ReadBack(fields[column[k]], value)) << "column " << column[k] << ": " << row;
    EXPECT_TRUE(SameDouble(value, expected[k])) << "column " << column[k] << " reads " << value
                                                << ", Characterise gave " << expected[k] << "\n"
                                                << row;
  }
  EXPECT_EQ(fields[3], std::to_string(rec.ok)) << row;
  EXPECT_EQ(fields[7], std::to_string(rec.purple)) << row;
  EXPECT_EQ(fields[18], std::to_string(rec.fu)) << row;
  EXPECT_EQ(fields[19], rec.message) << row;
}

TEST(Batch, EveryNumberReadsBackToTheDoubleCharacteriseProduced) {
  const struct {
    std::string line;
    double X, Y, Z;
  } cases[] = {
      {"55.0609,84.1342,8.3757", 55.0609, 84.1342, 8.3757},  // the preset green
      {"55,0609;84,1342;8,3757", 55.0609, 84.1342, 8.3757},  // German spreadsheet row
      {" 40 ; 20 ; 60 ", 40, 20, 60},                        // purple, with blanks
      {"\"30,0\";\"10\";\"2\"", 30, 10, 2},                  // quoted, warning note
      {"\"30,5\";\"10\";2", 30.5, 10, 2},                    // quoted decimal commas
      {"+1E2;0x1p4;\t7 ", 100, 16, 7},                       // every form of the grammar
      {"50,50,50", 50, 50, 50},                              // achromatic
      {"0,100,0", 0, 100, 0},                                // outside the locus
      {"-1,5,5", -1, 5, 5},                                  // invalid
      {"10;0;10", 10, 0, 10},                                // yF = 0
      {"1e-300,2e-300,3e-300", 1e-300, 2e-300, 3e-300},      // tiny but valid
      {"-0,5,5", -0.0, 5, 5},                                // negative zero accepted
      {"0,5e-324,1", 0, 5e-324, 1},                          // beyond what can be computed
  };
  std::string input;
  for (const auto& c : cases) input += c.line + "\n";
  const CliRun run = RunCliOn({"batch"}, input);
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(run.err, "");

  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), std::size(cases) + 1) << run.out;
  EXPECT_EQ(rows[0], BatchHeader());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("input line: " + cases[i].line);
    ExpectRowHolds(rows[i + 1], cases[i].X, cases[i].Y, cases[i].Z);
  }
}

// Finite values of extreme magnitude whose computation overflows: the row is a failure (ok
// 0, the reason in message), and its numbers still print as they came out, infinities as
// to_chars gives them and every NaN "nan", whatever its sign bit (x86's default NaN has it).
TEST(Batch, ARowWithANumberThatIsNotFiniteIsNoResult) {
  const CliRun run = RunCliOn({"batch"}, "0,5e-324,1\n0,1.7976931348623157e308,0\n40,20,60\n");
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;
  for (std::size_t i : {1u, 2u}) {
    SCOPED_TRACE(rows[i]);
    const std::vector<std::string> fields = CsvFields(rows[i]);
    ASSERT_EQ(fields.size(), 20u);
    EXPECT_EQ(fields[3], "0");
    EXPECT_EQ(fields[17], "nan");  // no hue angle
    EXPECT_EQ(fields[18], "0");    // and no class
    EXPECT_EQ(fields[19], OutcomeText(Outcome::kNotComputable));
    int notFinite = 0;
    for (const std::string& field : fields) {
      EXPECT_NE(field, "-nan");
      notFinite += field == "inf" || field == "-inf" || field == "nan";
    }
    EXPECT_GE(notFinite, 1);
  }
  EXPECT_EQ(CsvFields(rows[3])[3], "1");
}

TEST(BatchWriter, EveryNanIsWrittenNanWhateverItsSign) {
  // A NaN with its sign bit set would print "-nan" by to_chars.
  const double negativeNan = -std::numeric_limits<double>::quiet_NaN();
  Characterisation rec;
  rec.x = negativeNan;
  rec.S = negativeNan;
  rec.pc = std::numeric_limits<double>::quiet_NaN();
  rec.W = -std::numeric_limits<double>::infinity();
  rec.V = std::numeric_limits<double>::infinity();
  std::string row;
  AppendResultRow(row, negativeNan, 1, 1, rec);
  EXPECT_EQ(row, "nan,1,1,0,nan,0,0,0,0,0,0,0,-inf,nan,inf,0,nan,nan,0,\n");
}

TEST(Batch, SpreadsheetExportWithByteOrderMarkHeaderAndCrlf) {
  const std::string input =
      "\xEF\xBB\xBFX;Y;Z\r\n55,0609;84,1342;8,3757\r\n40;20;60\r\n30;10;2";  // no final line end
  const CliRun run = RunCliOn({"batch"}, input);
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;
  ExpectRowHolds(rows[1], 55.0609, 84.1342, 8.3757);
  ExpectRowHolds(rows[2], 40, 20, 60);
  ExpectRowHolds(rows[3], 30, 10, 2);
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST(Batch, OnlyANonNumericFirstLineIsAHeader) {
  const struct {
    std::string input;
    std::size_t rows;  // output rows below the header
  } cases[] = {
      {"X,Y,Z\n1,2,3\n", 1}, {"Probe;X;Y;Z\n1;2;3\n", 1},  // a header of any width
      {"1,2,3\nX,Y,Z\n", 2},               // later word lines are rows (malformed ones)
      {"-1,2,3\n", 1},                     // a sign starts a number
      {",5;2;3\n", 1},                     // so does a decimal comma
      {"nan,1,1\n", 1},      {";;\n", 1},  // no letter: a row (of empty fields, malformed)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun run = RunCliOn({"batch"}, c.input);
    EXPECT_EQ(Lines(run.out).size(), c.rows + 1) << run.out;
  }
}

TEST(Batch, MalformedLinesGiveARowAMessageAndAFailingStatus) {
  const std::string input = "55.0609,84.1342,8.3757\n\n1,2\n1;2;3;4\n40,20,60\n   \n";
  const CliRun run = RunCliOn({"batch"}, input);
  EXPECT_EQ(run.status, kExitFailure);

  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 7u) << run.out;
  ExpectRowHolds(rows[1], 55.0609, 84.1342, 8.3757);
  ExpectRowHolds(rows[5], 40, 20, 60);
  const struct {
    std::size_t row;
    std::string message;
  } malformed[] = {
      {2, "Zeile 2: leer, erwartet X, Y, Z."},
      {3, "Zeile 3: 2 Felder, erwartet 3 (X, Y, Z)."},
      {4, "Zeile 4: 4 Felder, erwartet 3 (X, Y, Z)."},
      {6, "Zeile 6: leer, erwartet X, Y, Z."},
  };
  for (const auto& m : malformed) {
    const std::vector<std::string> fields = CsvFields(rows[m.row]);
    ASSERT_EQ(fields.size(), 20u) << rows[m.row];
    EXPECT_EQ(fields[3], "0");
    EXPECT_EQ(fields[19], m.message);
    for (int k : {0, 1, 2, 4, 14, 15, 16, 17, 18}) EXPECT_EQ(fields[k], "") << rows[m.row];
    EXPECT_NE(run.err.find(m.message + "\n"), std::string::npos) << run.err;
  }
  EXPECT_NE(run.err.find("4 fehlerhafte Zeilen."), std::string::npos) << run.err;
}

TEST(Batch, AFieldIsANumberOnlyAsAWhole) {
  std::string umlauts;
  for (int i = 0; i < 50; ++i) umlauts += "\u00E4";
  std::string first40;
  for (int i = 0; i < 40; ++i) first40 += "\u00E4";
  const struct {
    std::string line, message;
  } cases[] = {
      {"1;5 kg;1", "Feld 2 ist keine Zahl: \u201E5 kg\u201C"},
      {"12abc,1,1", "Feld 1 ist keine Zahl: \u201E12abc\u201C"},
      {"1,1,1e5e5", "Feld 3 ist keine Zahl: \u201E1e5e5\u201C"},
      {"1.234,5;1;1", "Feld 1 ist keine Zahl: \u201E1.234,5\u201C"},  // reads as 1.234.5
      // A comma row has no decimal comma: "1,234" could be a thousand, grouped.
      {"\"30,5\",1,1", "Feld 1 ist keine Zahl: \u201E30,5\u201C"},
      {"X,Y,Z", "Feld 1 ist keine Zahl: \u201EX\u201C"},
      {"1;2;inf x", "Feld 3 ist keine Zahl: \u201Einf x\u201C"},
      {"1;2;nan(", "Feld 3 ist keine Zahl: \u201Enan(\u201C"},
      // Numbers of the grammar that are no finite value: how tables mark a missing value.
      {"inf;1;1", "Feld 1 ist keine Zahl: \u201Einf\u201C"},
      {"1;-Infinity;1", "Feld 2 ist keine Zahl: \u201E-Infinity\u201C"},
      {"1,1,-NaN(5)", "Feld 3 ist keine Zahl: \u201E-NaN(5)\u201C"},
      {"1e400,1,1", "Feld 1 ist keine Zahl: \u201E1e400\u201C"},
      {"1;1;-1,5e999", "Feld 3 ist keine Zahl: \u201E-1,5e999\u201C"},
      // A long text is cut after 40 characters, never inside one.
      {"1;" + umlauts + ";1", "Feld 2 ist keine Zahl: \u201E" + first40 + "\u2026\u201C"},
  };
  std::string input = "1,2,3\n";  // a colour first, so that no line is taken for a header
  for (const auto& c : cases) input += c.line + "\n";
  const CliRun run = RunCliOn({"batch"}, input);
  EXPECT_EQ(run.status, kExitFailure);
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), std::size(cases) + 2) << run.out;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("input line: " + cases[i].line);
    const std::string message = "Zeile " + std::to_string(i + 2) + ": " + cases[i].message;
    const std::vector<std::string> fields = CsvFields(rows[i + 2]);
    ASSERT_EQ(fields.size(), CsvFields(std::string(BatchHeader())).size()) << rows[i + 2];
    EXPECT_EQ(fields[3], "0");
    EXPECT_EQ(fields.back(), message);
    EXPECT_NE(run.err.find(message + "\n"), std::string::npos) << run.err;
  }
  EXPECT_NE(run.err.find(std::to_string(std::size(cases)) + " fehlerhafte Zeilen."),
            std::string::npos);
}

// The ok column of each row below the header ("1" or "0").
std::string OkColumn(const std::string& csv) {
  std::string ok;
  const std::vector<std::string> rows = Lines(csv);
  for (std::size_t i = 1; i < rows.size(); ++i) ok += CsvFields(rows[i]).at(3);
  return ok;
}

TEST(Batch, LfCrlfAndALoneCrEachEndALine) {
  // A colour line padded with blanks so that its CR is the last byte of the first 64 KiB
  // read, and the LF of the CRLF the first byte of the next read.
  std::string padded = "1,2,3";
  padded.resize(64 * 1024 - 1, ' ');
  const struct {
    std::string input, ok;  // ok column of the rows
  } cases[] = {
      {"X;Y;Z\r1;2;3\r4;5;6", "11"},       // old spreadsheet export: CR alone
      {"1,2,3\r\n4,5,6\r7,8,9\n", "111"},  // all three mixed
      {"1,2,3\n\r\n4,5,6", "101"},         // an empty line ended by CRLF
      {"1,2,3\r\r4,5,6\r", "101"},         // an empty line ended by CR
      {"1,2,3\n\n", "10"},                 // a final empty line
      {padded + "\r\n4,5,6\r\n", "11"},    // CRLF split between two reads
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.size() > 40 ? c.input.substr(0, 20) : c.input);
    const CliRun run = RunCliOn({"batch"}, c.input);
    EXPECT_EQ(OkColumn(run.out), c.ok) << run.out;
    EXPECT_EQ(run.status, c.ok.find('0') == std::string::npos ? kExitSuccess : kExitFailure);
  }
}

TEST(Batch, ALineLongerThanOneMebibyteIsOneMalformedRow) {
  std::string longest = "1,2,3";
  longest.resize(kMaxLineBytes, ' ');  // exactly at the limit: still a colour
  const std::string tooLong = longest + " ";
  for (const std::string end : {"\n", "\r\n", "\r", ""}) {
    SCOPED_TRACE("line end of " + std::to_string(end.size()) + " bytes");
    const CliRun run = RunCliOn({"batch"}, "4,5,6\n" + longest + "\n" + tooLong + end + "7,8,9");
    EXPECT_EQ(run.status, kExitFailure);
    if (end.empty()) {  // the too long line runs to the end of the input
      EXPECT_EQ(OkColumn(run.out), "110");
    } else {
      EXPECT_EQ(OkColumn(run.out), "1101");
    }
    EXPECT_NE(run.out.find(",Zeile 3: l\u00E4nger als 1 MiB.\n"), std::string::npos);
    EXPECT_NE(run.err.find("Zeile 3: l\u00E4nger als 1 MiB.\n"), std::string::npos) << run.err;
  }
}

TEST(Batch, Utf16InputIsRefusedNotReadAsZeros) {
  // "X;Y;Z\r\n1;2;3\r\n" as a UTF-16 spreadsheet export writes it, in both byte orders.
  const std::string little(
      "\xFF\xFEX\0;\0Y\0;\0Z\0\r\0\n\0"
      "1\0;\0"
      "2\0;\0"
      "3\0\r\0\n\0",
      30);
  const std::string big(
      "\xFE\xFF\0X\0;\0Y\0;\0Z\0\r\0\n\0"
      "1\0;\0"
      "2\0;\0"
      "3\0\r\0\n",
      30);
  for (const std::string& input : {little, big}) {
    const CliRun run = RunCliOn({"batch"}, input);
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("UTF-16"), std::string::npos) << run.err;
  }
}

TEST(Batch, AnEmptyInputGivesTheHeaderAlone) {
  for (const std::string input : {"", "\xEF\xBB\xBF", "X;Y;Z\r\n"}) {
    const CliRun run = RunCliOn({"batch", "-"}, input);
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, std::string(BatchHeader()) + "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(Batch, AnUnreadableFileIsAClearError) {
  const CliRun run = RunCliOn({"batch", "/nicht/vorhanden/farben.csv"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("\u201E/nicht/vorhanden/farben.csv\u201C kann nicht gelesen werden"),
            std::string::npos)
      << run.err;
}

TEST(Batch, ADirectoryIsRefusedBeforeAnythingIsWritten) {
  const std::string directory = std::filesystem::temp_directory_path().string();
  const CliRun run = RunCliOn({"batch", directory});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "xyzwsv-cli batch: \u201E" + directory + "\u201C ist ein Verzeichnis, keine Datei.\n");
}

// Control characters of the input reach no terminal raw: a message shows them escaped, on
// standard error and, the same text, in the CSV's message column.
TEST(Batch, ControlCharactersOfTheInputAreEscapedInMessages) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string shown;  // how the hostile text appears in the message
  } cases[] = {
      {{"batch"}, "1,2,3\n1;\x1b[2J\x1b[H;1\n", "\\x1b[2J\\x1b[H"},
      {{"batch"}, "1,2,3\n1,2,\"\x1b]0;titel\x07\"\n", "\\x1b]0;titel\\x07"},
      {{"batch"},
       "1,2,3\n\xc2\x9b"
       "31m,1,1\n",
       "\\xc2\\x9b"
       "31m"},  // the C1 CSI
      {{"batch"},
       "1,2,3\n\x9b"
       "31m,1,1\n",
       "\\x9b"
       "31m"},  // a byte that is no UTF-8
      {{"batch", "/nicht/da/\x1b[31m.csv"}, "", "/nicht/da/\\x1b[31m.csv"},
      {{"\x1b[2Jreport"}, "", "\\x1b[2Jreport"},
      {{"report", "--", "\x1b[2J", "1", "1"}, "", "\\x1b[2J"},
      {{"batch", "--\x1b[2J"}, "", "--\\x1b[2J"},
      {{"batch", "--threads", "\r\x1b[2J"}, "", "\\x0d\\x1b[2J"},
      {{"diagram", "1", "1", "1", "-o", "/nicht/da/\x1b[5m.svg"}, "", "/nicht/da/\\x1b[5m.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const CliRun run = RunCliOn(c.args, c.input);
    EXPECT_NE(run.status, kExitSuccess);
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
    for (const std::string* text : {&run.err, &run.out}) {
      EXPECT_EQ(text->find('\x1b'), std::string::npos) << *text;
      EXPECT_EQ(text->find('\x07'), std::string::npos) << *text;
      EXPECT_EQ(text->find('\x9b'), std::string::npos) << *text;
    }
    if (!run.out.empty()) {
      EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    }
  }
}

// The one-pass reading of plain decimal fields reads exactly what the general reading reads:
// random digit strings with and without a point, up to and past 15 digits, leading zeros, and
// near misses ("5.", ".5", two points) that must take the general path; in comma rows with a
// point and in semicolon rows with a decimal comma.
TEST(BatchReader, PlainDecimalFieldsReadAsTheGeneralReadingReadsThem) {
  std::mt19937_64 random(55);
  std::vector<std::string> texts = {"0",
                                    "0.0",
                                    "00.5",
                                    "5.",
                                    ".5",
                                    "1.2.3",
                                    "9007199254740993",
                                    "999999999999999",
                                    "0.000000000000001",
                                    "123456789012345.6"};
  for (int k = 0; k < 200000; ++k) {
    const int digits = 1 + static_cast<int>(random() % 18);
    const int point = static_cast<int>(random() % (digits + 1));
    std::string text;
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::string withComma = text;
    std::replace(withComma.begin(), withComma.end(), '.', ',');
    const std::optional<double> expected = ParseWholeReal(text);
    for (const std::string& line :
         {text + "," + text + "," + text, withComma + ";" + withComma + ";" + withComma}) {
      BatchEntry entry;
      ReadColourLine(line, entry);
      ASSERT_EQ(entry.kind == BatchEntryKind::kColour, expected.has_value()) << line;
      if (expected) {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameDouble(entry.values[i], *expected)) << line;
      }
    }
  }
}

// Lines whose fields meet the edges of the eight-byte words the usual line is read in: fields
// of seven, eight and nine characters, an eight-digit whole part, lines shorter than a word,
// a line that ends in a separator, and bytes no field may hold (a NUL, a byte of 0xFA and
// above, whose + 6 carries into the next byte) right after digits.
TEST(BatchReader, FieldsAtTheEdgesOfAWordReadWhole) {
  const struct {
    std::string line;
    bool colour;
    double values[3];
  } cases[] = {
      {"1.5,22.25,333.125", true, {1.5, 22.25, 333.125}},
      {"1,5;22,25;333,125", true, {1.5, 22.25, 333.125}},
      {"1.5;2,25;3", true, {1.5, 2.25, 3}},
      {"0.123456,1,2", true, {0.123456, 1, 2}},
      {"0.1234567,1,2", true, {0.1234567, 1, 2}},
      {"7,1234567;1;2", true, {7.1234567, 1, 2}},
      {"12345678,1,2", true, {12345678, 1, 2}},
      {"1,2,12345678", true, {1, 2, 12345678}},
      {"1234567.8,1,99999999.5", true, {1234567.8, 1, 99999999.5}},
      {"1,2,3", true, {1, 2, 3}},
      {"1;2;3", true, {1, 2, 3}},
      {"1,2,3,", false, {}},
      {"1,2,", true, {1, 2, std::numeric_limits<double>::quiet_NaN()}},  // Z is missing
      {"1.,2,3", true, {1, 2, 3}},  // "1." is a number, if not a plain one
      {"1,5,3;1;2", false, {}},
      {"1.5,2;3", false, {}},  // a comma in a semicolon row is a decimal comma
      {"1x2,3", false, {}},
      {"1,2,3\xFA", false, {}},
      {"1\xFA\x39,2,3", false, {}},  // 0xFA, then "9"
      {"19\xFF\x39;2;3", false, {}},
      {std::string("1,2\0,3", 6), false, {}},
      {std::string("1.25\0,2,3", 9), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    BatchEntry entry;
    ReadColourLine(c.line, entry);
    ASSERT_EQ(entry.kind, c.colour ? BatchEntryKind::kColour : BatchEntryKind::kMalformed);
    if (!c.colour) continue;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameDouble(entry.values[i], c.values[i])) << i;
  }
}

// Worker threads change nothing: the same rows, messages and status for one thread and for
// several, on input that spans many chunks, with a byte order mark, a header, CRLF line ends
// and malformed lines of every kind (including runs of them across chunk boundaries).
TEST(Batch, TheOutputIsTheSameForEveryThreadCount) {
  std::string input = "\xEF\xBB\xBFX;Y;Z\r\n";
  for (int i = 0; i < 30000; ++i) {
    switch (i % 997) {
      case 0:
        input += "\r\n";
        break;
      case 1:
        input += "1;2\r\n";
        break;
      case 2:
        input += "1;5 kg;3\r\n";
        break;
      case 3:
        input += "nan;inf;-0\r\n";
        break;
      default:
        input += std::to_string(i % 100) + "," + std::to_string(i % 7) + ";" +
                 std::to_string((i * 37) % 101) + ";" + std::to_string((i * 13) % 97) + "\r\n";
    }
    if (i >= 8190 && i < 8200) input += "kein Wert\r\n";  // around the second chunk's start
  }
  const CliRun one = RunCliOn({"batch", "--threads", "1"}, input);
  EXPECT_EQ(one.status, kExitFailure);
  EXPECT_EQ(Lines(one.out).size(), 30000u + 10u + 1u);
  EXPECT_NE(one.err.find("fehlerhafte Zeilen"), std::string::npos);
  for (const char* threads : {"2", "7"}) {
    SCOPED_TRACE(std::string("--threads ") + threads);
    const CliRun many = RunCliOn({"batch", "--threads", threads}, input);
    EXPECT_EQ(many.status, one.status);
    EXPECT_TRUE(many.out == one.out);  // not printed: megabytes
    EXPECT_EQ(many.err, one.err);
  }
}

TEST(Batch, AFailingOutputIsReportedNotHidden) {
  std::istringstream in("1,2,3\n");
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(RunBatch(in, out, err), 1);
  EXPECT_NE(err.str().find("Ausgabe"), std::string::npos) << err.str();
  std::istringstream again("1,2,3\n");
  std::ostringstream threadedErr;
  EXPECT_EQ(RunBatch(again, out, threadedErr, 3), 1);
  EXPECT_EQ(threadedErr.str(), err.str());
}

// batch --sensor: a row holds the X, Y, Z the band reflectances give, the sensor's corrected
// hue angle and its class; reading a line of bands is the reading of X, Y, Z (decimal commas,
// quotes), and the worker threads change nothing.
TEST(BatchSensor, RowsHoldTheXyzOfTheBandsAndTheCorrectedHueAngle) {
  const SensorTable& sensor = *FindSensorTable("MSI_20m");
  const struct {
    std::string line;
    double bands[4];
  } cases[] = {
      {"0.0124,0.0417,0.0234,0.004", {0.0124, 0.0417, 0.0234, 0.004}},  // green-brown water
      {"0,012;0,009;\"0,001\";0,0002", {0.012, 0.009, 0.001, 0.0002}},  // blue, spreadsheet row
      {"0.01,0.01,0.01,0.01", {0.01, 0.01, 0.01, 0.01}},
  };
  std::string input = "B2;B3;B4;B5\n";  // band names without wavelengths: an ordinary header
  for (const auto& c : cases) input += c.line + "\n";
  const CliRun run = RunCliOn({"batch", "--sensor", "MSI_20m", "--threads", "1"}, input);
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), std::size(cases) + 1) << run.out;
  EXPECT_EQ(rows[0], BatchHeader());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("input line: " + cases[i].line);
    double xyz[3];
    SensorXyz(sensor, cases[i].bands, xyz);
    Characterisation rec;
    CharacteriseSensorColour(sensor, xyz[0], xyz[1], xyz[2], rec);
    const std::vector<std::string> fields = CsvFields(rows[i + 1]);
    ASSERT_EQ(fields.size(), 20u);
    for (int k = 0; k < 3; ++k) {
      double value = 0;
      ASSERT_TRUE(ReadBack(fields[k], value)) << fields[k];
      EXPECT_TRUE(SameDouble(value, xyz[k])) << fields[k];
    }
    double alpha = 0;
    ASSERT_TRUE(ReadBack(fields[17], alpha)) << fields[17];
    EXPECT_TRUE(SameDouble(alpha, rec.alpha)) << fields[17];
    EXPECT_EQ(fields[18], std::to_string(rec.fu));
  }
  // The angle is the sensor's correction of the colour's own angle.
  double xyz[3];
  SensorXyz(sensor, cases[0].bands, xyz);
  Characterisation own;
  Characterise(xyz[0], xyz[1], xyz[2], own);
  double alpha = 0;
  ASSERT_TRUE(ReadBack(CsvFields(rows[1])[17], alpha));
  EXPECT_EQ(alpha, CorrectedHueAngle(sensor, own.alpha));
  EXPECT_NE(alpha, own.alpha);

  const CliRun threaded = RunCliOn({"batch", "--sensor", "MSI_20m", "--threads", "3"}, input);
  EXPECT_EQ(threaded.out, run.out);
  EXPECT_EQ(threaded.status, run.status);
}

TEST(BatchSensor, ALineWithAnotherNumberOfBandsIsMalformed) {
  const CliRun run =
      RunCliOn({"batch", "--sensor", "MSI_10m"}, "0.01,0.02,0.01\n0.01,0.02,0.01,0.003\n\n");
  EXPECT_EQ(run.status, kExitFailure);
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;
  EXPECT_EQ(CsvFields(rows[1])[3], "1");
  for (const auto& [row, message] :
       {std::pair<std::size_t, std::string>{2,
                                            "Zeile 2: 4 Felder, erwartet 3 (die Reflexionsgrade "
                                            "der B\u00E4nder 490, 560, 665 nm von MSI_10m)."},
        {3,
         "Zeile 3: leer, erwartet die Reflexionsgrade der B\u00E4nder 490, 560, 665 nm von "
         "MSI_10m."}}) {
    EXPECT_EQ(CsvFields(rows[row]).back(), message);
    EXPECT_NE(run.err.find(message + "\n"), std::string::npos) << run.err;
  }
}

// A header that names wavelengths names the sensor's bands in their order, each within 1 nm,
// or the whole input is refused: every value would be weighted for another band.
TEST(BatchSensor, AHeaderNamingOtherBandsRefusesTheInput) {
  const struct {
    std::string sensor, header;
    std::string refusal;  // a part of the message; empty: read
  } cases[] = {
      {"MSI_10m", "Rrs_490,Rrs_560,Rrs_665", ""},
      {"MSI_10m", "B2,B3,B4", ""},  // no wavelength named: an ordinary header
      {"MSI_10m", "rrs490nm;rrs560nm;rrs665.9nm", ""},
      {"OLCI",
       "Oa01_400;Oa02_412,5;Oa03_443;Oa04_490;Oa05_510;Oa06_560;Oa07_620;Oa08_665;"
       "Oa09_674;Oa10_681;Oa11_709",
       ""},  // decimal commas and whole nm
      {"MSI_10m", "Rrs_490,Rrs_665,Rrs_560",
       "Spalte 2 \u201ERrs_665\u201C nennt 665 nm, an dieser Stelle erwartet Band 2 von MSI_10m "
       "(560 nm): die B\u00E4nder stehen in anderer Reihenfolge."},
      {"MSI_10m", "Rrs_490,Rrs_560", "Der Kopfzeile fehlt Band 3 von MSI_10m (665 nm)."},
      {"MSI_10m", "Rrs_490,Rrs_560,Rrs_667",
       "Spalte 3 \u201ERrs_667\u201C nennt 667 nm, erwartet Band 3 von MSI_10m (665 nm)"},
      {"MSI_20m", "Rrs_490,Rrs_560,Rrs_665,B5", "Der Kopfzeile fehlt Band 4 von MSI_20m"},
      {"MSI_60m", "Rrs_490,Rrs_560,Rrs_665,Rrs_705,Rrs_443",
       "Spalte 1 \u201ERrs_490\u201C nennt 490 nm, an dieser Stelle erwartet Band 1 von MSI_60m "
       "(443 nm): die B\u00E4nder stehen in anderer Reihenfolge."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sensor + ": " + c.header);
    const std::size_t bands = static_cast<std::size_t>(FindSensorTable(c.sensor)->bandCount);
    std::string line = "0.01";
    for (std::size_t i = 1; i < bands; ++i) line += ",0.01";
    const CliRun run = RunCliOn({"batch", "--sensor", c.sensor}, c.header + "\n" + line + "\n");
    if (!c.refusal.empty()) {
      EXPECT_EQ(run.status, kExitFailure);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find("Zeile 1: " + c.refusal), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("Die Eingabe wird nicht gelesen."), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.status, kExitSuccess) << run.err;
      EXPECT_EQ(Lines(run.out).size(), 2u) << run.out;
    }
  }
}

// A header that names the right bands beside other columns (an id, coordinates): those are
// carried through before the result columns, as the file has them, CSV-escaped.
TEST(BatchCommand, SensorHeaderCarriesTheColumnsThatNameNoBand) {
  const struct {
    std::string input, header, row;
  } cases[] = {
      {"id,Rrs_490,Rrs_560,Rrs_665\nA1,0.01,0.01,0.01\n", "id,", "A1,"},
      {"Rrs_490;Rrs_560;Rrs_665;flag;x\x1b\n0,01;0,01;0,01;\"a,b\";\"q\"\"\"\n", "flag,x\x1b,",
       "\"a,b\",\"q\"\"\","},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun run = RunCliOn({"batch", "--sensor", "MSI_10m"}, c.input);
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    const CliRun plain = RunCliOn({"batch", "--sensor", "MSI_10m"}, "0.01,0.01,0.01\n");
    const std::vector<std::string> rows = Lines(run.out);
    const std::vector<std::string> plainRows = Lines(plain.out);
    ASSERT_EQ(rows.size(), 2u) << run.out;
    EXPECT_EQ(rows[0], c.header + plainRows[0]);
    EXPECT_EQ(rows[1], c.row + plainRows[1]);
  }
}

// Band reflectances so large that the weighted sums overflow: not computable, said so,
// rather than a failed boundary search.
TEST(BatchCommand, SensorSumsThatOverflowAreNotComputable) {
  const CliRun run = RunCliOn({"batch", "--sensor", "MSI_10m"}, "1e308,1e308,1e308\n");
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_NE(run.out.find(",Die Werte liegen au\u00DFerhalb des berechenbaren Bereichs.\n"),
            std::string::npos)
      << run.out;
}

// Quotes where the field holds its format's separator (a comma by default), a quote, CR or LF.
TEST(BatchWriter, QuotesAMessageOnlyWhenCsvRequires) {
  const struct {
    char separator;
    std::string text, field;
  } cases[] = {
      {',', "yF = 0: Berechnung nicht möglich.", "yF = 0: Berechnung nicht möglich."},
      {',', "X,Y,Z", "\"X,Y,Z\""},
      {',', "ein \"Zitat\"", "\"ein \"\"Zitat\"\"\""},
      {',', "zwei\nZeilen", "\"zwei\nZeilen\""},
      {',', "", ""},
      {';', "X,Y,Z", "X,Y,Z"},
      {';', "X;Y;Z", "\"X;Y;Z\""},
      {';', "ein \"Zitat\"", "\"ein \"\"Zitat\"\"\""},
      {'\t', "zwei\rZeilen", "\"zwei\rZeilen\""},
      {'\t', "A\tB", "\"A\tB\""},
      {'\t', "A;B", "A;B"},
  };
  for (const auto& c : cases) {
    std::string out;
    if (c.separator == ',') {
      AppendCsvField(out, c.text);
      EXPECT_EQ(out, c.field);
      out.clear();
    }
    AppendCsvField(out, c.text, c.separator);
    EXPECT_EQ(out, c.field);
  }
}

// Every outcome's text ends its row as one CSV field, quoted where it holds a comma, and so
// does a message that is not the outcome's own text.
TEST(BatchWriter, EveryOutcomeTextEndsItsRowAsOneField) {
  std::vector<std::pair<Outcome, std::string>> messages;
  for (const OutcomeEntry& outcome : kOutcomes) messages.emplace_back(outcome.code, outcome.text);
  messages.emplace_back(Outcome::kNone, "eine Anmerkung, mit Komma");
  for (const auto& [code, text] : messages) {
    SCOPED_TRACE(text);
    Characterisation rec;
    rec.outcome = code;
    rec.message = OutcomeText(code);
    std::string row;
    AppendResultRow(row, 1, 2, 3, rec, text == rec.message ? rec.message : text);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.back(), '\n');
    row.pop_back();
    std::string fields[kResultFieldCount + 1];
    EXPECT_EQ(SplitCsvFields(row, ',', fields, kResultFieldCount + 1),
              static_cast<std::int64_t>(kResultFieldCount));
    EXPECT_EQ(fields[kResultFieldCount - 1], text);
  }
}

TEST(BatchReader, SplitsOnSemicolonsWhenPresentAndHonoursQuotes) {
  const struct {
    std::string line;
    std::vector<std::string> fields;
  } cases[] = {
      {"1,2,3", {"1", "2", "3"}},
      {"1,5;2;3", {"1,5", "2", "3"}},
      {"\"1;5\",2,3", {"1;5", "2", "3"}},
      {" \"a\"\"b\" ;x", {"a\"b ", "x"}},
      {"", {""}},
      {"1,2,3,4,5", {"1", "2", "3", "4", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string fields[8];
    const std::int64_t count = SplitCsvFields(c.line, fields, 8);
    ASSERT_EQ(count, static_cast<std::int64_t>(c.fields.size()));
    for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(fields[i], c.fields[i]);
  }
}

}  // namespace
}  // namespace xyzwsv
