// spectrum --u FILE: the components file read strictly with messages that say what to write,
// a column of the spectrum file as a component's u (then no spectrum of its own), and the
// options that do not go with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/spectrum_uncertainty_file.h"
#include "cli/cli_arguments.h"
#include "cli_run.h"

namespace xyzwsv {
namespace {

using testing_support::RunCliOn;

// One small file puts all the lenient parts of the format together: byte order mark, CRLF,
// semicolons, decimal commas, a comment and a blank line. The components keep the order of their
// lines, which is why they can be checked by index.
TEST(SpectrumUncertaintyFile, ReadsEveryKindAndCorrelation) {
  std::istringstream in(
      "\xEF\xBB\xBFName;Kind;U;Correlation\r\n"
      "# comments and blank lines are skipped\r\n"
      "\r\n"
      "Rauschen;additive;0,002;uncorrelated\r\n"
      "Skala;multiplicative;1,5 %;full\r\n"
      "Streulicht;additive;column:u_stray;exponential 12,5\r\n"
      "Basislinie;additive;0,001;fourier 4\r\n"
      "Wellenl\u00E4nge;shift;0,1;\r\n");
  SpectrumUncertaintyFile file;
  std::string error;
  ASSERT_TRUE(ReadSpectrumUncertaintyFile(in, file, error)) << error;
  // The header, the comment and the blank line must not count as components. The ASSERT also
  // guards the accesses from c[0] to c[4].
  ASSERT_EQ(file.components.size(), 5u);
  const std::vector<SpectrumErrorComponent>& c = file.components;
  EXPECT_EQ(c[0].u, 0.002);
  EXPECT_TRUE(c[1].multiplicative);
  // The expectation is written as the product and not as 0.015, because EXPECT_EQ wants the
  // identical double and the rounded product need not be the one nearest to 0.015.
  EXPECT_EQ(c[1].u, 1.5 * 0.01);
  EXPECT_EQ(c[1].correlation, SpectrumErrorCorrelation::kFull);
  // The column names run parallel to the components, so index 2 belongs to the third one. Only the
  // name behind "column:" is stored here; the values are in the spectrum file.
  EXPECT_EQ(file.columnNames[2], "u_stray");
  EXPECT_EQ(c[2].lengthNm, 12.5);
  EXPECT_EQ(c[3].harmonics, 4);
  // The last field of this line is empty, but its separator is there, so the line still has the
  // four fields that the reader demands.
  EXPECT_TRUE(c[4].wavelengthShift);
  EXPECT_EQ(c[4].u, 0.1);
}

TEST(SpectrumUncertaintyFile, RefusesWithTheLineAndWhatToWrite) {
  const std::string header = "name,kind,u,correlation\n";
  // Each pair is an input and a part of the message it must cause. Only a part is compared, so the
  // wording around it may change, but it must still tell the user what is wrong or what to write.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "ist leer; erwartet name,kind,u,correlation"},
      {header, "nennt keine Komponente"},
      {"noise,additive,0.1,uncorrelated\n", "Zeile 1: die Kopfzeile fehlt"},
      {header + "noise,additive,0.1\n", "Zeile 2: 3 Felder, erwartet name,kind,u,correlation"},
      {header + "noise,gaussian,0.1,full\n", "Zeile 2: Art \u201Egaussian\u201C unbekannt"},
      {header + "noise,additive,-0.1,full\n", "u muss eine Zahl >= 0 sein"},
      {header + "noise,additive,1 %,full\n", "nur multiplicative nimmt u in Prozent"},
      {header + "noise,additive,0.1,partial\n", "Korrelation \u201Epartial\u201C unbekannt"},
      {header + "noise,additive,0.1,fourier\n", "fourier braucht die Zahl der Harmonischen"},
      {header + "noise,additive,0.1,fourier 2.5\n", "fourier braucht"},
      {header + "noise,additive,0.1,exponential 0\n", "exponential braucht die Korrelationsl"},
      {header + "nm,shift,column:u,\n", "eine Verschiebung hat eine Zahl u in nm"},
      {header + "nm,shift,0.1,uncorrelated\n", "Korrelation leer oder full"},
      {header + "noise,additive,column:,full\n", "nach column: fehlt der Name"},
  };
  for (const auto& [text, message] : cases) {
    std::istringstream in(text);
    SpectrumUncertaintyFile file;
    std::string error;
    EXPECT_FALSE(ReadSpectrumUncertaintyFile(in, file, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << "\n" << error;
  }
}

// Owns a file in the temporary directory from construction to the end of the scope, so it has to
// outlive the run that reads it. Two objects alive at the same time need different names, or the
// second would overwrite the first and either destructor would delete the file of both.
struct TempFile {
  std::filesystem::path path;
  TempFile(const std::string& name, const std::string& text)
      : path(std::filesystem::temp_directory_path() / name) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the constructor returns. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  ~TempFile() { std::filesystem::remove(path); }
};

TEST(SpectrumUncertainty, ColumnOfUncertaintiesIsNoSpectrum) {
  // Two columns follow the wavelengths, but u_noise is claimed by the component below and only
  // probe is left as a spectrum.
  const TempFile spectra("xyzwsv_unc_spectra.csv",
                         "nm,probe,u_noise\n400,0.1,0.002\n500,0.3,0.003\n600,0.6,0.004\n"
                         "700,0.63,0.004\n");
  const TempFile components("xyzwsv_unc_components.csv",
                            "name,kind,u,correlation\nnoise,additive,column:u_noise,"
                            "uncorrelated\n");
  const TempFile missing("xyzwsv_unc_missing.csv",
                         "name,kind,u,correlation\nnoise,additive,column:u_other,full\n");
  const auto run = RunCliOn({"spectrum", "--u", components.path.string(), spectra.path.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream rows(run.out);
  std::string header, row, more;
  std::getline(rows, header);
  std::getline(rows, row);
  // The third read must fail: a header and one row are all there is.
  EXPECT_FALSE(std::getline(rows, more)) << run.out;  // u_noise gives no row of its own
  EXPECT_EQ(row.rfind("probe,", 0), 0u) << row;
  // The commas at both ends make this match whole fields that stand next to each other in this
  // order.
  EXPECT_NE(row.find(",linear,none,0,"), std::string::npos) << row;

  // The spectrum file is the same good one; only the column named by the component is not in it.
  // Nothing may be written to stdout, not even a header.
  const auto refused = RunCliOn({"spectrum", "--u", missing.path.string(), spectra.path.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.out.empty()) << refused.out;
  EXPECT_NE(refused.err.find("nennt die Spalte \u201Eu_other\u201C, die die Datei nicht hat."),
            std::string::npos)
      << refused.err;
  const auto unreadable =
      RunCliOn({"spectrum", "--u", "/nonexistent/c.csv", spectra.path.string()});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("kann nicht gelesen werden"), std::string::npos);
}

// Calls the parser directly, so no file is opened and a.csv, c.csv and d.csv need not exist. Apart
// from --seed without --u, the cases combine --u with an option it excludes or give it twice.
TEST(SpectrumUncertainty, OptionsThatDoNotFit) {
  const std::vector<std::vector<std::string>> cases = {
      {"spectrum", "--seed", "1", "a.csv"},  // no --u
      {"spectrum", "--u", "c.csv", "--illuminant", "D65", "a.csv"},
      {"spectrum", "--u", "c.csv", "--observer", "10", "a.csv"},
      {"spectrum", "--u", "c.csv", "--white", "D65", "a.csv"},
      {"spectrum", "--u", "c.csv", "--percent", "a.csv"},
      {"spectrum", "--u", "c.csv", "--u", "d.csv", "a.csv"},
  };
  for (const auto& args : cases) {
    CliArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseCliArguments(args, parsed, error)) << args[2];
    // A refusal without a text would leave the user without a reason, so the message must exist;
    // its wording is left open.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace xyzwsv
