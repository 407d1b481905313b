/*
 * Turns the option strings of the uncertainty calculation into a request in three steps that must
 * run in this order. TakeUncertaintyOption reads one option and its value per call,
 * CheckUncertaintyArguments judges the combination once all options are in, and
 * MakeUncertaintyRequest copies the values without checking them again. The steps share one
 * UncertaintyArguments, whose "given" flags expose repeated options and decide which kind of input
 * the request describes.
 */
#include "cli/uncertainty_arguments.h"

#include <cmath>
#include <optional>

#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/visible_text.h"

namespace xyzwsv {

namespace {

// "a,b,c": between `least` and `most` numbers with a decimal point, separated by commas.
bool ParseList(std::string_view text, std::size_t least, std::size_t most, double* out,
               std::size_t& count) {
  count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    // Tested before the next number is stored, so out needs room for just `most` values: with most
    // = 3, "1,2,3,4" stores three numbers and fails at the fourth.
    if (count == most) return false;
    // Without a further comma the length is npos, and substr takes the whole rest.
    const std::optional<double> value = ParseWholeReal(text.substr(0, comma));
    if (!value || !std::isfinite(*value)) return false;
    out[count++] = *value;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return count >= least;
}

// A NaN would pass this comparison and the ones in Correlations; both rely on ParseList having
// refused non-finite numbers.
bool NonNegative(const double* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (values[i] < 0) return false;
  }
  return true;
}

bool Correlations(const double* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (values[i] < -1 || values[i] > 1) return false;
  }
  return true;
}

}  // namespace

bool IsUncertaintyOption(std::string_view arg) {
  return arg == "--u" || arg == "--r" || arg == "--xy" || arg == "--uxy" || arg == "--method" ||
         arg == "--trials" || arg == "--seed" || arg == "--row";
}

bool IsMonteCarloOption(std::string_view arg) {
  return arg == "--method" || arg == "--trials" || arg == "--seed";
}

bool TakeUncertaintyOption(const std::vector<std::string>& args, std::size_t& i,
                           UncertaintyArguments& p, std::string& error) {
  const std::string& arg = args[i];
  // The last case takes any other name for --seed, so the caller must pass only names that
  // IsUncertaintyOption accepts.
  bool* given = arg == "--u"        ? &p.uGiven
                : arg == "--r"      ? &p.rGiven
                : arg == "--xy"     ? &p.xyGiven
                : arg == "--uxy"    ? &p.uxyGiven
                : arg == "--method" ? &p.methodGiven
                : arg == "--trials" ? &p.trialsGiven
                : arg == "--row"    ? &p.rowGiven
                                    : &p.seedGiven;
  if (*given) {
    error = "Die Option " + arg + " ist mehrfach angegeben.";
    return false;
  }
  if (i + 1 >= args.size()) {
    error = "Nach " + arg + " fehlt der Wert.";
    return false;
  }
  // The next argument is the value whatever it looks like: in "--u --r" the text "--r" is read as
  // the value of --u and refused there.
  const std::string& text = args[++i];
  const std::string shown = "\u201E" + VisibleText(text) + "\u201C";
  // The flag is set before the value is parsed, and ParseList may store some numbers before it
  // fails, so p is not to be used after a false return.
  std::size_t count = 0;
  *given = true;
  if (arg == "--u") {
    if (ParseList(text, 3, 3, p.u, count) && NonNegative(p.u, 3)) return true;
    error = "--u erwartet uX,uY,uZ (drei Zahlen >= 0 mit Dezimalpunkt), angegeben: " + shown + ".";
  } else if (arg == "--r") {
    if (ParseList(text, 3, 3, p.r, count) && Correlations(p.r, 3)) return true;
    error = "--r erwartet rXY,rXZ,rYZ (drei Korrelationen von -1 bis 1), angegeben: " + shown + ".";
  } else if (arg == "--xy") {
    if (ParseList(text, 3, 3, p.xy, count)) return true;
    error = "--xy erwartet x,y,Y (drei Zahlen mit Dezimalpunkt), angegeben: " + shown + ".";
  } else if (arg == "--uxy") {
    // Only the numbers actually given are checked. "0.001,0.002,0.5" has count 3, so r = 0.5 is
    // tested as a correlation and uY keeps its default 0.
    if (ParseList(text, 2, 4, p.uxy, count) && NonNegative(p.uxy, 2) &&
        Correlations(p.uxy + 2, count > 2 ? 1 : 0) && (count < 4 || p.uxy[3] >= 0)) {
      return true;
    }
    error =
        "--uxy erwartet ux,uy[,r[,uY]] (Unsicherheiten >= 0, r von -1 bis 1), angegeben: " + shown +
        ".";
  } else if (arg == "--method") {
    if (text == "auto" || text == "linear" || text == "montecarlo") {
      p.method = text == "auto"     ? UncertaintyMethod::kAuto
                 : text == "linear" ? UncertaintyMethod::kLinear
                                    : UncertaintyMethod::kMonteCarlo;
      return true;
    }
    error = "--method erwartet auto, linear oder montecarlo, angegeben: " + shown + ".";
  } else if (arg == "--trials") {
    // "auto" leaves trials at its default 0, the mark for an adaptive number; a typed 0 is
    // therefore refused below.
    if (text == "auto") return true;
    if (ParseWholeNumber(text, p.trials) && p.trials >= 1 && p.trials <= kMaxTrials) return true;
    error = "--trials erwartet auto oder eine ganze Zahl von 1 bis " +
            IntegerText(static_cast<std::int64_t>(kMaxTrials)) + ", angegeben: " + shown + ".";
  } else if (arg == "--row") {
    if (ParseWholeNumber(text, p.row)) return true;
    error =
        "--row erwartet eine ganze Zahl von 0 bis 18446744073709551615 (die Zeilennummer von "
        "batch --uncertainty), angegeben: " +
        shown + ".";
  } else {
    if (ParseWholeNumber(text, p.seed)) return true;
    error =
        "--seed erwartet eine ganze Zahl von 0 bis 18446744073709551615, angegeben: " + shown + ".";
  }
  return false;
}

bool CheckUncertaintyArguments(const UncertaintyArguments& p, std::size_t valueCount,
                               std::string& error) {
  // --xy replaces X Y Z altogether, so positional values, --u and --r all conflict with it. Past
  // this block the input can only be X Y Z.
  if (p.xyGiven) {
    if (valueCount != 0 || p.uGiven || p.rGiven) {
      error = "uncertainty erwartet entweder X Y Z mit --u oder --xy x,y,Y mit --uxy.";
      return false;
    }
    if (!p.uxyGiven) {
      error = "--xy x,y,Y braucht --uxy ux,uy[,r[,uY]].";
      return false;
    }
    return true;
  }
  if (p.uxyGiven) {
    error = "--uxy gilt für --xy x,y,Y.";
    return false;
  }
  // Comes before the test for --u, so a command line with neither values nor --u is told about the
  // missing values first.
  if (valueCount != 3) {
    error = "uncertainty erwartet genau drei Werte X Y Z (oder --xy x,y,Y), angegeben: " +
            IntegerText(static_cast<std::int64_t>(valueCount)) + ".";
    return false;
  }
  if (!p.uGiven) {
    error = "uncertainty braucht --u uX,uY,uZ, die Standardunsicherheiten von X, Y, Z.";
    return false;
  }
  return true;
}

UncertaintyRequest MakeUncertaintyRequest(const UncertaintyArguments& p, const double xyz[3]) {
  // The option's order is ux, uy, r, uY, but the request takes three uncertainties and three
  // correlations separately. "0.001,0.002,0.5,0.3" becomes uxy = {0.001, 0.002, 0.3} and rxy =
  // {0.5, 0, 0}; correlations with Y cannot be given and stay 0.
  const double uxy[3] = {p.uxy[0], p.uxy[1], p.uxy[3]};
  const double rxy[3] = {p.uxy[2], 0, 0};
  UncertaintyRequest request =
      p.xyGiven ? UncertaintyRequestFor(UncertaintyInput::kChromaticity, p.xy, uxy, rxy)
                : UncertaintyRequestFor(UncertaintyInput::kTristimulus, xyz, p.u, p.r);
  request.method = p.method;
  request.trials = p.trials;
  // Seed and row together select the random stream; without --row the row key is 0. The colour
  // reference is not set here and is left to the caller.
  request.stream = {p.seed, p.row};
  return request;
}

}  // namespace xyzwsv
