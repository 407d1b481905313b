// The command line: which command, which values, and the German complaint on wrong usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_arguments.h"

namespace xyzwsv {
namespace {

// Brackets keep the edges of each word visible in a failure trace: {"report", "1", " ", "1"}
// becomes [report][1][ ][1], so a value that is only a blank still shows.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += "[" + w + "]";
  return text;
}

// One row of the table below, filled by position. A row may stop after outputPath; the fields it
// leaves out take their initialisers. A new field belongs at the end, since in the middle it would
// take over values meant for later ones. The row ending in 0, "", false, true sets threads,
// sensor, emission and percent in that order.
struct AcceptedCase {
  std::vector<std::string> args;
  CliCommand command;
  // The words left once the command, the options with their arguments and a "--" are taken out,
  // otherwise unchanged: " 8,3757 " keeps both blanks and its decimal comma.
  std::vector<std::string> values;
  std::string outputPath;
  // 0 stands for no --threads given. It cannot clash with a user's number, since the rejection
  // table below has "--threads 0" refused.
  int threads = 0;
  std::string sensor = "";
  bool emission = false;
  bool percent = false;
};

// The rows also fix where options may stand: before the values, as in "diagram -o a.svg 40 20 60",
// or after them, as in "batch - --threads 1". After "--", batch and spectrum take --x and
// --emission as plain values, while diagram still reads the -o that follows its three numbers. -h
// after a command name yields kHelp, not that command.
TEST(CliArguments, AcceptsEachCommandWithItsValues) {
  const AcceptedCase cases[] = {
      {{"report", "55,0609", "84.1342", " 8,3757 "},
       CliCommand::kReport,
       {"55,0609", "84.1342", " 8,3757 "},
       ""},
      // A negative field value is a value, not an option.
      {{"report", "-1", "\t0 ", "-0,5"}, CliCommand::kReport, {"-1", "\t0 ", "-0,5"}, ""},
      {{"report", "--", "-1e3", "-inf", "-0x1p-3"},
       CliCommand::kReport,
       {"-1e3", "-inf", "-0x1p-3"},
       ""},
      // "--" passes words that would otherwise be options.
      {{"batch", "--", "--x"}, CliCommand::kBatch, {"--x"}, ""},
      {{"reference-tests"}, CliCommand::kReferenceTests, {}, ""},
      {{"batch"}, CliCommand::kBatch, {}, ""},
      {{"batch", "-"}, CliCommand::kBatch, {"-"}, ""},
      {{"batch", "Farben März.csv"}, CliCommand::kBatch, {"Farben März.csv"}, ""},
      {{"diagram", "40", "20", "60"}, CliCommand::kDiagram, {"40", "20", "60"}, ""},
      {{"diagram", "-o", "a.svg", "40", "20", "60"},
       CliCommand::kDiagram,
       {"40", "20", "60"},
       "a.svg"},
      {{"diagram", "--", "-1", "20", "60", "-o", "b.svg"},
       CliCommand::kDiagram,
       {"-1", "20", "60"},
       "b.svg"},
      {{"--help"}, CliCommand::kHelp, {}, ""},
      {{"batch", "-h"}, CliCommand::kHelp, {}, ""},
      {{"--version"}, CliCommand::kVersion, {}, ""},
      {{"batch", "--threads", "7", "a.csv"}, CliCommand::kBatch, {"a.csv"}, "", 7},
      {{"batch", "-", "--threads", "1"}, CliCommand::kBatch, {"-"}, "", 1},
      {{"batch", "--sensor", "MSI_20m", "b.csv"}, CliCommand::kBatch, {"b.csv"}, "", 0, "MSI_20m"},
      {{"batch", "-", "--threads", "2", "--sensor", "OLCI"},
       CliCommand::kBatch,
       {"-"},
       "",
       2,
       "OLCI"},
      {{"spectrum", "a.csv", "b.sp"}, CliCommand::kSpectrum, {"a.csv", "b.sp"}, ""},
      {{"spectrum", "--emission", "led.csv"}, CliCommand::kSpectrum, {"led.csv"}, "", 0, "", true},
      {{"spectrum", "-", "--percent"}, CliCommand::kSpectrum, {"-"}, "", 0, "", false, true},
      {{"spectrum", "--", "--emission", "-x"}, CliCommand::kSpectrum, {"--emission", "-x"}, ""},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    CliArguments parsed;
    std::string error;
    // ASSERT ends the whole test at the first refused row, so the rows after it go unchecked until
    // that one parses.
    ASSERT_TRUE(ParseCliArguments(c.args, parsed, error)) << error;
    EXPECT_EQ(parsed.command, c.command);
    EXPECT_EQ(parsed.values, c.values);
    EXPECT_EQ(parsed.outputPath, c.outputPath);
    EXPECT_EQ(parsed.threads, c.threads);
    EXPECT_EQ(parsed.emission, c.emission);
    EXPECT_EQ(parsed.percent, c.percent);
    EXPECT_EQ(parsed.sensor, c.sensor);
  }
}

// Two separators are at work: parsed.separator is for the table read, csvFormat.separator for the
// CSV written. In the second row the first is tab while the second stays a comma. The first row
// gives no option and so fixes the defaults. "--csv de" switches output separator and decimal
// point together, to ';' and ',', which keeps a decimal comma apart from a field boundary.
TEST(CliArguments, TakesTheOptionsOfAUsersTableAndOfTheCsv) {
  const struct {
    std::vector<std::string> args;
    SeparatorChoice separator;
    std::string keep;
    char outputSeparator, decimalPoint;
    // -1 means that no --digits was given; 0 and 17 in the rows are the two ends of the range the
    // option accepts.
    int digits;
  } cases[] = {
      {{"batch", "a.csv"}, SeparatorChoice::kRecognised, "all", ',', '.', -1},
      {{"batch", "--separator", "tab", "--keep", "id,lat", "a.csv"},
       SeparatorChoice::kTab,
       "id,lat",
       ',',
       '.',
       -1},
      {{"batch", "--csv", "de", "--digits", "0", "-"}, SeparatorChoice::kRecognised, "all", ';',
       ',', 0},
      {{"spectrum", "--separator", "semicolon", "--csv", "en", "--digits", "17", "a.csv"},
       SeparatorChoice::kSemicolon,
       "all",
       ',',
       '.',
       17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    CliArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseCliArguments(c.args, parsed, error)) << error;
    EXPECT_EQ(parsed.separator, c.separator);
    EXPECT_EQ(parsed.keep, c.keep);
    EXPECT_EQ(parsed.csvFormat.separator, c.outputSeparator);
    EXPECT_EQ(parsed.csvFormat.decimalPoint, c.decimalPoint);
    EXPECT_EQ(parsed.csvFormat.digits, c.digits);
  }
}

// Where a row holds two mistakes, the order of the checks shows: in "report -- -o -h 1" neither X
// nor Y is a number, and the complaint is about X. Limits are tried from just outside: 0 and 257
// for threads, -1 and 18 for digits.
TEST(CliArguments, RejectsWrongUsageWithAGermanReason) {
  const struct {
    std::vector<std::string> args;
    std::string reasonPart;
  } cases[] = {
      {{}, "Kein Befehl"},
      {{"rapport", "1", "2", "3"}, "Unbekannter Befehl \u201Erapport\u201C"},
      {{"report", "1", "2"}, "genau drei Werte"},
      {{"report", "1", "2", "3", "4"}, "genau drei Werte"},
      {{"diagram", "1", "2", "3", "-o"}, "Dateiname"},
      {{"diagram", "-o", "a.svg", "-o", "b.svg", "1", "2", "3"}, "mehrfach"},
      {{"report", "-o", "a.svg", "1", "2", "3"}, "nur bei diagram"},
      {{"report", "--ouput", "1", "2", "3"}, "Unbekannte Option \u201E--ouput\u201C"},
      {{"reference-tests", "1"}, "keine Werte"},
      {{"batch", "a.csv", "b.csv"}, "höchstens eine Datei"},
      // A value of report and diagram is one number as a whole, named when it is not.
      {{"report", "5 kg", "1", "1"}, "X ist keine Zahl: \u201E5 kg\u201C."},
      {{"diagram", "1", "12abc", "1"}, "Y ist keine Zahl: \u201E12abc\u201C."},
      {{"report", "1", "1", "1e5e5"}, "Z ist keine Zahl: \u201E1e5e5\u201C."},
      {{"report", "1.234,5", "1", "1"}, "X ist keine Zahl"},  // reads as 1.234.5
      {{"diagram", "foo", "1", "1", "-o", "a.svg"}, "X ist keine Zahl"},
      {{"report", "1", " ", "1"}, "Y ist leer"},
      {{"report", "--", "-o", "-h", "1"}, "X ist keine Zahl: \u201E-o\u201C."},
      {{"report", "1", "2", "nan(1"}, "Z ist keine Zahl"},
      {{"batch", "--threads"}, "Nach --threads fehlt die Anzahl"},
      {{"batch", "--threads", "0"}, "von 1 bis 256, angegeben: \u201E0\u201C"},
      {{"batch", "--threads", "257"}, "von 1 bis 256"},
      {{"batch", "--threads", "-2"}, "von 1 bis 256"},
      {{"batch", "--threads", "2x"}, "von 1 bis 256"},
      {{"batch", "--threads", "2", "--threads", "3"}, "mehrfach"},
      {{"report", "--threads", "2", "1", "2", "3"}, "nur bei batch"},
      {{"spectrum"}, "mindestens eine Datei"},
      {{"spectrum", "--percent"}, "mindestens eine Datei"},
      {{"spectrum", "--emission", "--percent", "a.csv"}, "nicht mit --emission"},
      {{"spectrum", "--emission", "a.csv", "--emission"}, "mehrfach"},
      {{"batch", "--emission", "a.csv"}, "nur bei spectrum"},
      {{"spectrum", "--threads", "2", "a.csv"}, "nur bei batch"},
      {{"spectrum", "--emision", "a.csv"}, "Unbekannte Option"},
      // The sensor's name is the one of the tables, exactly; the message lists them all.
      {{"batch", "--sensor"}, "Nach --sensor fehlt der Name des Sensors (MSI_10m, MSI_20m,"},
      {{"batch", "--sensor", "Sentinel-2", "a.csv"},
       "Unbekannter Sensor \u201ESentinel-2\u201C; bekannt sind MSI_10m, MSI_20m, MSI_60m, OLCI,"},
      {{"batch", "--sensor", "olci"}, "Unbekannter Sensor \u201Eolci\u201C"},
      {{"batch", "--sensor", "OLCI", "--sensor", "OLCI"}, "mehrfach"},
      {{"diagram", "--sensor", "OLCI", "1", "2", "3"}, "nur bei batch"},
      // A user's table and the CSV written.
      {{"batch", "--separator", "space"},
       "--separator erwartet tab, comma oder semicolon, angegeben: \u201Espace\u201C"},
      {{"batch", "--separator"}, "Nach --separator fehlt das Trennzeichen"},
      {{"batch", "--csv", "fr"}, "--csv erwartet de"},
      {{"spectrum", "--digits", "18", "a.csv"}, "--digits erwartet eine ganze Zahl von 0 bis 17"},
      {{"batch", "--digits", "-1"}, "--digits erwartet"},
      {{"batch", "--digits", "3x"}, "--digits erwartet"},
      {{"batch", "--csv", "de", "--csv", "de"}, "mehrfach"},
      {{"spectrum", "--keep", "none", "a.csv"}, "--keep gibt es nur bei batch"},
      {{"report", "--separator", "tab", "1", "2", "3"}, "nur bei batch und spectrum"},
      {{"batch", "--from-contents", "--csv", "de"}, "--from-contents liest und schreibt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    CliArguments parsed;
    std::string error;
    // EXPECT here, unlike the ASSERT in the tests above, lets every row be tried even after one
    // was wrongly accepted.
    EXPECT_FALSE(ParseCliArguments(c.args, parsed, error));
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace xyzwsv
