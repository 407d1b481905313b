// xyzwsv-cli uncertainty: the German lines of the linear method and of the Monte Carlo
// method, the same digits for the same seed, and the refusal of options that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"

namespace xyzwsv {
namespace {

using testing_support::RunCliOn;

TEST(UncertaintyCommand, LinearReportAfterTheEstimate) {
  const auto run = RunCliOn({"uncertainty", "55,0609", "84,1342", "8,3757", "--u", "0.2,0.2,0.2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  Lambda       = 561.1 nm\n"), std::string::npos) << run.out;
  for (const char* line : {
           "Unsicherheit: lineare Fortpflanzung (GUM)\n",
           "  u(x)=0.0011  u(y)=0.0012  r(x,y)=-0.407\n",
           "  u(Lambda)    = 0.17 nm, 95 %: 560.76 bis 561.44 nm\n",
           "  Spektralfarbe 100.0 %, Purpur 0.0 %, ohne Farbton 0.0 %\n",
           "  Forel-Ule: am wahrscheinlichsten FU 10; 95 %: FU 10 100.0 %\n",
           "  Beitrag X: u(x)=0.00085  u(y)=0.00077  u(Lambda)=0.14 nm  u(V)=0.0010\n",
       }) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

// Near the white point the Monte Carlo method takes over and says why and with how many
// trials; the same seed gives the same lines, another seed others.
TEST(UncertaintyCommand, MonteCarloIsReproducible) {
  const std::vector<std::string> args = {"uncertainty", "--xy",          "0.3343,0.3333,50",
                                         "--uxy",       "0.01,0.01,0.9", "--trials",
                                         "20000",       "--seed",        "42"};
  const auto first = RunCliOn(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("Unsicherheit: Monte-Carlo-Methode: der Weißpunkt liegt im "
                           "95-%-Bereich von x, y, 20000 Versuche\n"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("über die Purpurgerade"), std::string::npos) << first.out;
  EXPECT_EQ(RunCliOn(args).out, first.out);
  std::vector<std::string> other = args;
  other.back() = "43";
  EXPECT_NE(RunCliOn(other).out, first.out);
}

TEST(UncertaintyCommand, RefusesWhatDoesNotFit) {
  const std::vector<std::vector<std::string>> cases = {
      {"uncertainty", "1", "2", "3"},                                        // no --u
      {"uncertainty", "1", "2", "--u", "0.1,0.1,0.1"},                       // two values
      {"uncertainty", "1", "2", "3", "--u", "0.1,0.1"},                      // two uncertainties
      {"uncertainty", "1", "2", "3", "--u", "0.1,-0.1,0.1"},                 // negative u
      {"uncertainty", "1", "2", "3", "--u", "0.1,0.1,0.1", "--r", "2,0,0"},  // |r| > 1
      {"uncertainty", "1", "2", "3", "--u", "0.1,0.1,0.1", "--trials", "0"},
      {"uncertainty", "1", "2", "3", "--u", "0.1,0.1,0.1", "--seed", "-1"},
      {"uncertainty", "1", "2", "3", "--u", "0.1,0.1,0.1", "--method", "exact"},
      {"uncertainty", "--xy", "0.3,0.3,50"},  // no --uxy
      {"uncertainty", "1", "2", "3", "--xy", "0.3,0.3,50", "--uxy", "0.01,0.01"},
      {"uncertainty", "1", "2", "3", "--uxy", "0.01,0.01", "--u", "0.1,0.1,0.1"},
      {"report", "1", "2", "3", "--u", "0.1,0.1,0.1"},  // not report's option
  };
  for (const auto& args : cases) {
    const auto run = RunCliOn(args);
    EXPECT_EQ(run.status, 2) << args.back() << run.out;
    EXPECT_TRUE(run.out.empty());
  }
  // Correlations that no covariance has: rXY = rXZ = 1, rYZ = -1.
  const auto run =
      RunCliOn({"uncertainty", "30", "40", "20", "--u", "0.1,0.1,0.1", "--r", "1,1,-1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("nicht positiv semidefinit"), std::string::npos) << run.err;
  // Values or uncertainties beyond doubles (the variance of 1e200 overflows), and NaN.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"uncertainty", "30", "40", "20", "--u", "1e200,0.1,0.1"},
        std::vector<std::string>{"uncertainty", "NaN", "40", "20", "--u", "0.1,0.1,0.1"}}) {
    const auto beyond = RunCliOn(args);
    EXPECT_EQ(beyond.status, 2);
    EXPECT_NE(beyond.err.find("außerhalb des berechenbaren Bereichs"), std::string::npos)
        << beyond.err;
  }
}

// So few trials that 95 % of them are all of them: no arc of the hue to give, no failure.
TEST(UncertaintyCommand, TooFewTrialsForAnInterval) {
  for (const char* trials : {"1", "2", "5", "10"}) {
    const auto run = RunCliOn({"uncertainty", "40", "20", "60", "--u", "0.5,0.5,0.5", "--method",
                               "montecarlo", "--trials", trials});
    EXPECT_EQ(run.status, 0) << trials << run.err;
    EXPECT_NE(run.out.find(std::string(", ") + trials + " Versuche\n"), std::string::npos)
        << run.out;
  }
}

// A colour without a result (black): the report says so, Monte Carlo describes the spread,
// and the budget has no sensitivities to show (no difference of results to take).
TEST(UncertaintyCommand, BlackHasNoSensitivities) {
  const auto run =
      RunCliOn({"uncertainty", "0", "0", "0", "--u", "0.1,0.1,0.1", "--trials", "2000"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("der Schätzwert hat keinen Farbton, 2000 Versuche"), std::string::npos);
  EXPECT_NE(run.out.find("  Beitrag X: u(x)=–  u(y)=–"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace xyzwsv
