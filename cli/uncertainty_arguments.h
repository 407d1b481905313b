#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {

// The options of `uncertainty`: the inputs' standard uncertainties and correlations (of X, Y,
// Z, or of x, y, Y given by --xy), the method, the number of trials and the seed.
struct UncertaintyArguments {
  bool uGiven = false;
  double u[3] = {0, 0, 0};  // --u uX,uY,uZ
  bool rGiven = false;
  double r[3] = {0, 0, 0};  // --r rXY,rXZ,rYZ
  bool xyGiven = false;
  double xy[3] = {0, 0, 0};  // --xy x,y,Y
  bool uxyGiven = false;
  double uxy[4] = {0, 0, 0, 0};  // --uxy ux,uy[,r[,uY]]
  bool methodGiven = false;
  UncertaintyMethod method = UncertaintyMethod::kAuto;  // --method auto|linear|montecarlo
  bool trialsGiven = false;
  std::uint64_t trials = 0;  // --trials N|auto; 0: adaptive
  bool seedGiven = false;
  std::uint64_t seed = 0;  // --seed S
  bool rowGiven = false;
  std::uint64_t row = 0;  // --row N: the generator's row key (batch's line number)
};

// Whether `arg` is one of these options.
bool IsUncertaintyOption(std::string_view arg);
// Whether `arg` is one of those batch --uncertainty takes too: --method, --trials, --seed.
bool IsMonteCarloOption(std::string_view arg);

// Reads the option at args[i] and its value into `parsed`, i left on the value. False with a
// German message (wrong usage).
bool TakeUncertaintyOption(const std::vector<std::string>& args, std::size_t& i,
                           UncertaintyArguments& parsed, std::string& error);

// Checks what the options need of each other and the number of values: X Y Z with --u, or
// --xy with --uxy and no values.
bool CheckUncertaintyArguments(const UncertaintyArguments& parsed, std::size_t valueCount,
                               std::string& error);

// The request the options describe; the X, Y, Z values (when not --xy) are given read.
UncertaintyRequest MakeUncertaintyRequest(const UncertaintyArguments& parsed, const double xyz[3]);

}  // namespace xyzwsv
