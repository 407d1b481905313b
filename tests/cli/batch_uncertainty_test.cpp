// batch --uncertainty: X, Y, Z with their standard uncertainties (and correlations) in, the
// uncertainty of every result after the usual fields; a row draws from the stream of its line
// number, so its digits are those of `uncertainty --row` for the same colour, on any thread
// count; lines that give no uncertainty say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "batch/uncertainty_columns.h"
#include "cli/cli_arguments.h"
#include "cli/uncertainty_arguments.h"
#include "cli_run.h"
#include "colorimetry/colour_reference.h"
#include "uncertainty/uncertainty_fields.h"

namespace xyzwsv {
namespace {

using testing_support::RunCliOn;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fields of a CSV line (a message in quotes may hold the separator).
std::vector<std::string> Split(const std::string& line, char separator = ',') {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == separator && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The uncertainty fields the command `uncertainty` computes for these words (X Y Z and its
// options), as a batch row ends with them.
std::string CommandFields(const std::vector<std::string>& words, int count) {
  CliArguments parsed;
  std::string error;
  EXPECT_TRUE(ParseCliArguments(words, parsed, error)) << error;
  double values[kCorrelatedUncertaintyValues] = {};
  for (int i = 0; i < 3; ++i) values[i] = std::strtod(words[1 + i].c_str(), nullptr);
  for (int i = 0; i < 3; ++i) values[3 + i] = parsed.uncertainty.u[i];
  for (int i = 0; i < 3; ++i) values[6 + i] = parsed.uncertainty.r[i];
  UncertaintyRequest request = MakeUncertaintyRequest(parsed.uncertainty, values);
  request.reference = &DefaultColourReference();
  ColourUncertainty result;
  EXPECT_TRUE(PropagateUncertainty(request, result));
  std::string fields;
  AppendUncertaintyFields(fields, values, count, result, CsvFormat{});
  return fields;
}

// A colour near E (Monte Carlo: the white point lies in its region) on line 2 and a smooth
// orange (linear) on line 3: each row ends with what the command gives on that row, with one
// thread or three; the row key matters.
TEST(BatchUncertainty, SameDigitsAsTheCommandOnItsRow) {
  const std::string table =
      "X,Y,Z,uX,uY,uZ,rXY,rXZ,rYZ\n"
      "33.4,33.3,33.3,0.5,0.5,0.5,0.8,0.7,0.6\n"
      "55.0609,84.1342,8.3757,0.2,0.2,0.2,0,0,0\n";
  const std::vector<std::string> options = {"--seed", "7", "--trials", "3000"};
  std::vector<std::string> args = {"batch", "--uncertainty", "--threads", "1"};
  args.insert(args.end(), options.begin(), options.end());
  const auto one = RunCliOn(args, table);
  ASSERT_EQ(one.status, 0) << one.err;
  args[3] = "3";
  EXPECT_EQ(RunCliOn(args, table).out, one.out);

  const std::vector<std::string> rows = Lines(one.out);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::vector<std::string>> colours = {
      {"33.4", "33.3", "33.3", "--u", "0.5,0.5,0.5", "--r", "0.8,0.7,0.6"},
      {"55.0609", "84.1342", "8.3757", "--u", "0.2,0.2,0.2"}};
  for (std::size_t k = 0; k < colours.size(); ++k) {
    std::vector<std::string> words = {"uncertainty"};
    words.insert(words.end(), colours[k].begin(), colours[k].end());
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"--row", std::to_string(k + 2)});
    const std::string fields = CommandFields(words, kCorrelatedUncertaintyValues);
    const std::string& row = rows[k + 1];
    ASSERT_GE(row.size(), fields.size());
    EXPECT_EQ(row.substr(row.size() - fields.size()), fields) << row;
    if (k == 0) {
      EXPECT_NE(row.find(",montecarlo,white_in_region,3000,"), std::string::npos) << row;
      words.back() = "9";  // another row key, other draws
      EXPECT_NE(row.substr(row.size() - fields.size()),
                CommandFields(words, kCorrelatedUncertaintyValues));
    } else {
      EXPECT_NE(row.find(",linear,none,0,"), std::string::npos) << row;
    }
  }
  // The header: the usual columns, the inputs' uncertainties, then one per field of the table.
  const std::vector<std::string> header = Split(rows[0]);
  const std::vector<std::string> first = Split(rows[1]);
  EXPECT_EQ(header.size(), first.size());
  EXPECT_EQ(header[20], "uX");
  EXPECT_EQ(header[26], kUncertaintyFields[0].name);
  EXPECT_EQ(header.back(), "linear_agrees");
}

struct TableCase {
  const char* name;
  std::string input;
  int status;
  std::vector<std::string> rowsHolding;  // each data row holds its text
  const char* err;                       // standard error holds it
};

TEST(BatchUncertainty, TablesByNameAndByPlace) {
  const std::vector<TableCase> cases = {
      {"named columns in any order, a carried one, no correlations: 0",
       "probe;uZ;Z;uY;Y;uX;X\nA;0,2;8,3757;0,2;84,1342;0,2;55,0609\n",
       0,
       {",10,,0.2,0.2,0.2,0,0,0,0.001110516214035492,"},
       ""},
      {"six numbers a line without a header",
       "55.0609,84.1342,8.3757,0.2,0.2,0.2\n",
       0,
       {",0.2,0.2,0.2,0,0,0,0.001110516214035492,"},
       ""},
      {"a missing uncertainty is a missing value, no fault",
       "X,Y,Z,uX,uY,uZ,id\n55.0609,84.1342,8.3757,,0.2,0.2,p1\n",
       0,
       {"p1,55.0609,84.1342,8.3757,0,"},
       ""},
      {"the first row's nine values fix the table's",
       "55.0609,84.1342,8.3757,0.2,0.2,0.2,0,0,0\n55.0609,84.1342,8.3757,0.2,0.2,0.2\n",
       1,
       {",linear,none,0,",
        ",0,,,,,,,,,,,,,,,,\"Zeile 2: 6 Felder, erwartet 9 (X, Y, Z, uX, uY, uZ, rXY, rXZ, "
        "rYZ).\",,"},
       "Zeile 2: 6 Felder, erwartet 9"},
      {"a negative uncertainty keeps the result and says why",
       "40,20,60,-0.1,0.1,0.1\n",
       1,
       {",\"Zeile 1: Eine Standardunsicherheit ist negativ"},
       "Zeile 1: Eine Standardunsicherheit ist negativ"},
      {"a correlation beyond 1",
       "40,20,60,0.1,0.1,0.1,1.5,0,0\n",
       1,
       {"Zeile 1: Eine Korrelation liegt au\u00DFerhalb von -1 bis 1."},
       "au\u00DFerhalb von -1 bis 1"},
      {"correlations that contradict each other",
       "40,20,60,0.1,0.1,0.1,0.9,0.9,-0.9\n",
       1,
       {"Zeile 1: Die Korrelationen passen nicht zueinander"},
       "Die Korrelationen passen nicht zueinander"},
  };
  for (const TableCase& c : cases) {
    const auto run = RunCliOn({"batch", "--uncertainty", "--threads", "1"}, c.input);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    const std::vector<std::string> rows = Lines(run.out);
    ASSERT_EQ(rows.size(), 1 + c.rowsHolding.size()) << c.name << "\n" << run.out;
    const std::size_t columns = Split(rows[0]).size();
    EXPECT_EQ(rows[0].rfind("probe,X,", 0) == 0, c.input.rfind("probe", 0) == 0) << rows[0];
    for (std::size_t k = 0; k < c.rowsHolding.size(); ++k) {
      EXPECT_NE(rows[k + 1].find(c.rowsHolding[k]), std::string::npos) << c.name << "\n"
                                                                       << rows[k + 1];
      EXPECT_EQ(Split(rows[k + 1]).size(), columns) << c.name << "\n" << rows[k + 1];
    }
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << "\n" << run.err;
  }
}

// A line whose uncertainty is refused still shows its colour's results, those of a plain
// batch row, only the message saying why there is no uncertainty.
TEST(BatchUncertainty, RefusedLineKeepsTheColoursResults) {
  const auto plain = RunCliOn({"batch"}, "40,20,60\n");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::vector<std::string> plainFields = Split(Lines(plain.out).at(1));
  for (const char* line : {"40,20,60,-0.1,0.1,0.1\n", "40,20,60,0.1,0.1,0.1,1.5,0,0\n",
                           "40,20,60,0.1,0.1,0.1,0.9,0.9,-0.9\n"}) {
    const auto run = RunCliOn({"batch", "--uncertainty", "--threads", "1"}, line);
    const std::vector<std::string> fields = Split(Lines(run.out).at(1));
    ASSERT_GT(fields.size(), plainFields.size()) << line;
    // Every result field; the message (the last of the plain row) says why instead.
    for (std::size_t k = 0; k + 1 < plainFields.size(); ++k) {
      EXPECT_EQ(fields[k], plainFields[k]) << line << " field " << k;
    }
  }
}

TEST(BatchUncertainty, GermanSpreadsheetFormat) {
  const auto run = RunCliOn({"batch", "--uncertainty", "--csv", "de", "--digits", "3"},
                            "55,0609;84,1342;8,3757;0,2;0,2;0,2\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Split(rows[0], ';').size(), Split(rows[1], ';').size());
  EXPECT_NE(rows[1].find(";0,200;0,200;0,200;0,000;0,000;0,000;0,001;0,001;"), std::string::npos)
      << rows[1];
}

TEST(BatchUncertainty, OptionsThatDoNotFit) {
  const std::vector<std::vector<std::string>> cases = {
      {"batch", "--seed", "3"},                           // the seed of what?
      {"batch", "--uncertainty", "--sensor", "MSI_20m"},  // bands, not X, Y, Z
      {"batch", "--uncertainty", "--from-contents"},      // designations
      {"batch", "--uncertainty", "--uncertainty"},
      {"batch", "--uncertainty", "--u", "0.1,0.1,0.1"},  // the uncertainties are columns
      {"report", "1", "2", "3", "--uncertainty"},
      {"uncertainty", "1", "2", "3", "--u", "0.1,0.1,0.1", "--row", "-2"},
  };
  for (const auto& args : cases) {
    CliArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseCliArguments(args, parsed, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace xyzwsv
