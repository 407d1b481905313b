// Users' own files as instruments and spreadsheets write them: tabs, an instrument's leading
// lines, columns by name with others carried through, missing values, and CSV for a German
// spreadsheet read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_writer.h"
#include "batch/csv_format.h"
#include "batch/table_layout.h"
#include "cli_run.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

using testing_support::CliRun;
using testing_support::RunCliOn;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(XYZWSV_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The result columns of a row (everything after the carried ones), for comparing tables that
// carry different columns.
std::string ResultPart(const std::string& row, std::size_t carried) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < carried; ++i) {
    if (row[pos] == '"') pos = row.find('"', row.find('"', pos + 1) + 1) - 1;
    pos = row.find(',', pos + 1) + 1;
  }
  return row.substr(pos);
}

TEST(TableLayout, OneRuleRecognisesSeparatorAndStart) {
  const NamesColumns xyz = [](const std::vector<std::string>& fields, char) {
    return HeaderNamesXyz(fields);
  };
  const struct {
    std::string text;
    std::int64_t firstLine, skipped;
    bool header;
    std::string separator;
  } cases[] = {
      {"1,2,3\n", 1, 0, false, "Komma (Dezimalpunkt)"},
      {"X;Y;Z\n1;2;3\n", 1, 0, true, "Semikolon (Dezimalkomma)"},
      {"55,06\t84,13\t8,37\n", 1, 0, false, "Tabulator (Dezimalkomma erlaubt)"},
      {"Device: A\nDate: 12.03.2024, 10:15\n\nname\tx [-]\ty [-]\tz [-]\nA\t1\t2\t3\n", 4, 3, true,
       "Tabulator (Dezimalkomma erlaubt)"},
      {"Integration time: 100 ms\n380-780 nm\nA,B,C\n1,2,3\n", 3, 2, true, "Komma (Dezimalpunkt)"},
      {"Device: A\nNotes: x\n,5;2;3\n", 3, 2, false, "Semikolon (Dezimalkomma)"},
      // Words that begin like "inf" or "nan" are words, not numbers.
      {"Info: SR-2000\nNanoscan, 2 m\nnan,1,1\n", 3, 2, false, "Komma (Dezimalpunkt)"},
      // A header may name its columns by numbers after a first word, or leave its corner empty.
      {"Device: A\nWellenl\u00E4nge;1;2\n380;0,1;0,2\n", 2, 1, true, "Semikolon (Dezimalkomma)"},
      {"Device: A\n,A,B\n380,0.1,0.2\n", 2, 1, true, "Komma (Dezimalpunkt)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TableLayout layout = RecogniseTableLayout(c.text, SeparatorChoice::kRecognised, xyz);
    ASSERT_TRUE(layout.found);
    EXPECT_EQ(layout.firstLine, c.firstLine);
    EXPECT_EQ(layout.skippedLines, c.skipped);
    EXPECT_EQ(layout.header, c.header);
    EXPECT_EQ(layout.separatorName, c.separator);
  }
  EXPECT_FALSE(
      RecogniseTableLayout("only words\nmore words\n", SeparatorChoice::kRecognised, xyz).found);
}

// A tab-separated paste with decimal commas gives the rows of the same values in today's
// semicolon form, byte for byte.
TEST(UserFiles, SpreadsheetPasteWithTabsAndDecimalCommas) {
  const CliRun paste = RunCliOn({"batch", "-"}, Fixture("spreadsheet_paste.tsv"));
  const CliRun semicolons =
      RunCliOn({"batch", "-"}, "X;Y;Z\n55,0609;84,1342;8,3757\n40;20;60\n12,5;10;30,25\n");
  EXPECT_EQ(paste.status, 0) << paste.err;
  EXPECT_EQ(paste.out, semicolons.out);
  EXPECT_EQ(Lines(paste.out).size(), 4u);
  // Forced otherwise, the tabs are no separator: the message says what separates.
  const CliRun forced = RunCliOn({"batch", "--separator", "comma", "-"}, "1\t2\t3\n");
  EXPECT_EQ(forced.status, 1);
  EXPECT_NE(forced.err.find("1 Feld, erwartet 3, getrennt durch Komma (Dezimalpunkt)"),
            std::string::npos)
      << forced.err;
  // A line of short fields in the other form is no row of a table given as comma-separated,
  // however quickly it would read: split at commas it has four fields.
  const CliRun semicolonLine =
      RunCliOn({"batch", "--separator", "comma", "-"}, "55,0609;84,1342;8,3757\n");
  EXPECT_EQ(semicolonLine.status, 1);
  EXPECT_NE(semicolonLine.err.find("4 Felder, erwartet 3"), std::string::npos)
      << semicolonLine.err;
}

// The pixel extraction: ids and coordinates carried, masked pixels are missing values (status
// 0), its tab-separated twin gives the same rows.
TEST(UserFiles, PixelExtractionWithMaskedRowsAndItsTsvTwin) {
  const CliRun csv = RunCliOn({"batch", "--sensor", "MSI_10m", "-"}, Fixture("pixels_msi10m.csv"));
  const CliRun tsv = RunCliOn({"batch", "--sensor", "MSI_10m", "-"}, Fixture("pixels_msi10m.tsv"));
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_EQ(rows.size(), 6u) << csv.out;
  EXPECT_EQ(rows[0], "pixel_id,lat,lon," + std::string(BatchHeader()));
  EXPECT_EQ(rows[1].substr(0, 22), "p001,54.1832,7.8851,0.");
  const std::string missing =
      "nan,nan,nan,0,,,,,,,,,,,,,,,,\"" + std::string(OutcomeText(Outcome::kMissingValue)) + "\"";
  EXPECT_EQ(rows[2], "p002,54.1840,7.8860," + missing);
  EXPECT_EQ(rows[3], "p003,54.1851,7.8872," + missing);
  EXPECT_EQ(rows[5].substr(0, 13), "\"p005, edge\",");
  // The TSV's name holds the comma unquoted; written, it is quoted alike.
  EXPECT_EQ(tsv.out, csv.out);
  // The result columns are those of the bands alone.
  const CliRun bare = RunCliOn({"batch", "--sensor", "MSI_10m", "-"}, "0.0081,0.0102,0.0023\n");
  EXPECT_EQ(ResultPart(rows[1], 3), Lines(bare.out)[1]);

  const struct {
    std::string keep, header;
  } keeps[] = {{"none", ""}, {"lat,pixel_id", "lat,pixel_id,"}};
  for (const auto& k : keeps) {
    const CliRun kept = RunCliOn({"batch", "--sensor", "MSI_10m", "--keep", k.keep, "-"},
                                 Fixture("pixels_msi10m.csv"));
    EXPECT_EQ(Lines(kept.out)[0], k.header + std::string(BatchHeader())) << k.keep;
  }
  const CliRun unknown = RunCliOn({"batch", "--sensor", "MSI_10m", "--keep", "depth", "-"},
                                  Fixture("pixels_msi10m.csv"));
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("\u201Edepth\u201C ist keine weitere Spalte"), std::string::npos);
}

// A carried column named like a column of the output keeps its data under a name of its own
// ("_input" appended, numbered past names the input has), so that no header holds a name twice;
// --keep still selects it by the input's name. A pixel extraction's coordinates x and y are
// the common case.
TEST(UserFiles, CarriedColumnNamedLikeAResultColumnIsRenamed) {
  const struct {
    std::vector<std::string> arguments;
    std::string input, header, carried;
  } cases[] = {
      {{"batch", "-"}, "lambda;message;name;X;Y;Z\n8;old;A;1;2;3\n",
       "lambda_input,message_input,name,", "8,old,A,"},
      {{"batch", "-"}, "lambda,lambda_input,X,Y,Z\n8,9,1,2,3\n", "lambda_input_2,lambda_input,",
       "8,9,"},
      {{"batch", "-"}, "name,name,name,X,Y,Z\nA,B,C,1,2,3\n", "name,name_input,name_input_2,",
       "A,B,C,"},
      {{"batch", "--keep", "lambda", "-"}, "lambda,name,X,Y,Z\n8,A,1,2,3\n", "lambda_input,",
       "8,"},
      {{"batch", "--sensor", "MSI_10m", "-"},
       "x,y,Rrs_490,Rrs_560,Rrs_665\n8,9,0.0081,0.0102,0.0023\n", "x_input,y_input,", "8,9,"},
      // Only the columns the output has count: "method" clashes with --uncertainty's alone.
      {{"batch", "-"}, "method,X,Y,Z\nA,1,2,3\n", "method,", "A,"},
      {{"batch", "--uncertainty", "-"}, "method,X,Y,Z,uX,uY,uZ\nA,1,2,3,0,0,0\n",
       "method_input,", "A,"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCliOn(c.arguments, c.input);
    EXPECT_EQ(run.status, 0) << c.input << run.err;
    const std::vector<std::string> rows = Lines(run.out);
    ASSERT_EQ(rows.size(), 2u) << c.input;
    EXPECT_EQ(rows[0].substr(0, c.header.size() + std::string(BatchHeader()).size()),
              c.header + std::string(BatchHeader()))
        << c.input;
    // Every name once.
    std::vector<std::string> names = SplitFields(rows[0], ',');
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << rows[0];
    // The data are kept: the carried fields as read.
    EXPECT_EQ(rows[1].substr(0, c.carried.size()), c.carried) << c.input;
  }
}

// Missing values of X, Y, Z: empty cells and NaN in any case; "-NaN(5)" or "inf" stay no number.
TEST(UserFiles, EmptyAndNanValuesAreMissingNotMalformed) {
  const CliRun run = RunCliOn({"batch", "-"}, "1,2,3\n1;;1\n1; \t ;1\nnan,1,1\nNaN,NAN,nan\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].substr(0, 10), "1,nan,1,0,");
  EXPECT_EQ(rows[4].substr(0, 12), "nan,1,1,0,,,");
  const CliRun strict = RunCliOn({"batch", "-"}, "1,2,3\n1,1,-NaN(5)\ninf,1,1\n");
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("2 fehlerhafte Zeilen."), std::string::npos);
}

// A named swatch list: names carried, X, Y, Z found by name (units in brackets), a quoted
// name holding the separator.
TEST(UserFiles, NamedSwatchList) {
  const CliRun run = RunCliOn({"batch", "-"}, Fixture("swatches.csv"));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "name," + std::string(BatchHeader()));
  const CliRun plain = RunCliOn({"batch", "-"}, "18.5,20.1,38.7\n");
  EXPECT_EQ(rows[1], "Sky blue," + Lines(plain.out)[1]);
  EXPECT_EQ(rows[2].substr(0, 14), "Rot; kr\u00E4ftig,");
  // A value that is no number: its line, its field and the column's name.
  const CliRun bad = RunCliOn({"batch", "-"}, "name;X [-];Y [-];Z [-]\nA;1;2 kg;3\n");
  EXPECT_NE(bad.err.find("Zeile 2: Feld 3 (Y [-]) ist keine Zahl: \u201E2 kg\u201C"),
            std::string::npos)
      << bad.err;
  // Columns in another order are picked by name.
  const CliRun shuffled = RunCliOn({"batch", "-"}, "z,Name,x,y\n38.7,Sky blue,18.5,20.1\n");
  EXPECT_EQ(Lines(shuffled.out)[1], rows[1]);
}

// An instrument's export: its settings skipped and said, nothing but rows on the output; a
// malformed row after the table's start is reported as ever.
TEST(UserFiles, InstrumentHeaderIsSkippedAndSaid) {
  const CliRun run =
      RunCliOn({"spectrum", "--emission", "-"}, Fixture("spectroradiometer_0p5nm.txt"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("8 Zeilen vor der Tabelle \u00FCbersprungen"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("beginnt in Zeile 9 mit ihrer Kopfzeile, getrennt durch Tabulator"),
            std::string::npos);
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].substr(0, 14), "W/(sr m2 nm),9");

  const CliRun batch = RunCliOn({"batch", "-"}, "Operator: A\nDate: today\nX,Y,Z\n1,2,3\n1,2\n");
  EXPECT_EQ(batch.status, 1);
  EXPECT_NE(batch.err.find("2 Zeilen vor der Tabelle"), std::string::npos);
  EXPECT_NE(batch.err.find("Zeile 5: 2 Felder, erwartet 3"), std::string::npos) << batch.err;
  EXPECT_EQ(Lines(batch.out).size(), 3u);

  // No table at all: what was looked for, and the likely causes.
  const CliRun none = RunCliOn({"batch", "-"}, "1 2 3\n4 5 6\n");
  EXPECT_NE(none.err.find("Keine Tabelle erkannt"), std::string::npos) << none.err;
  const CliRun noSpectra = RunCliOn({"spectrum", "-"}, "Device: A\n380 0.1\n390 0.2\n");
  EXPECT_EQ(noSpectra.out, "");
  EXPECT_NE(noSpectra.err.find("Trennzeichen (Leerzeichen?)"), std::string::npos) << noSpectra.err;
}

// --csv de reads back in a German spreadsheet's way to the very numbers of the default, and
// --digits rounds.
TEST(UserFiles, GermanCsvReadsBackToTheSameNumbers) {
  const std::string input = Fixture("swatches.csv");
  const CliRun exact = RunCliOn({"batch", "-"}, input);
  const CliRun german = RunCliOn({"batch", "--csv", "de", "-"}, input);
  EXPECT_EQ(german.status, 0);
  const std::vector<std::string> a = Lines(exact.out);
  const std::vector<std::string> b = Lines(german.out);
  ASSERT_EQ(a.size(), b.size());
  // Read as a German spreadsheet reads it: fields at ';', a decimal comma in numbers; every
  // field is then the default's (numbers read with the point, texts as they are).
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(b[i]);
    const std::vector<std::string> english = SplitFields(a[i], ',');
    const std::vector<std::string> fields = SplitFields(b[i], ';');
    ASSERT_EQ(fields.size(), english.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (i > 0 && k > 0 && k + 1 < fields.size()) {
        EXPECT_EQ(ReplaceAll(fields[k], ",", "."), english[k]);
      } else {
        EXPECT_EQ(fields[k], english[k]);
      }
    }
  }
  const CliRun rounded = RunCliOn({"batch", "--digits", "3", "-"}, "55.0609,84.1342,8.3757\n");
  EXPECT_EQ(Lines(rounded.out)[1].substr(0, 29), "55.061,84.134,8.376,1,0.373,0");
  std::string number;
  AppendCsvNumber(number, 2.5, CsvFormat{';', ',', 0});
  EXPECT_EQ(number, "2");  // correctly rounded, ties to even
}

}  // namespace
}  // namespace xyzwsv
