#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/output_list.h"
#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {

// One line of an uncertainty budget: an input component (X, Y, Z, or a spectrum's error
// component) and the standard uncertainty each output gets from it alone.
struct UncertaintyBudgetLine {
  std::string name;
  std::array<double, kSensitiveOutputCount> u{};
};

// The German lines of an uncertainty, after the estimate's report block: method and trials,
// x, y with their ellipse, the dominant wavelength's uncertainty or interval with the
// branches' probabilities, the purities' intervals, W, S, V, the hue angle and the Forel-Ule
// classes, then the budget. Each standard uncertainty with two significant digits, its
// estimate and interval ends to the same place.
void AppendUncertaintyReport(OutputList& output, const ColourUncertainty& result,
                             const std::vector<UncertaintyBudgetLine>& budget);

// The whole block of `xyzwsv-cli uncertainty` (and the page): the estimate's report, then its
// uncertainty with the budget of each input alone (X, Y, Z or x, y, Y). Nothing appended
// when the request is refused (the reason returned; UncertaintyRefusalText says it).
UncertaintyRefusal AppendUncertaintyBlock(OutputList& output, const UncertaintyRequest& request);
// The same in two steps, for a caller that also draws the result (computed once): the
// uncertainty with its budget (kNone, or the refusal), then its lines.
UncertaintyRefusal ComputeUncertaintyBlock(const UncertaintyRequest& request,
                                           ColourUncertainty& result,
                                           std::vector<UncertaintyBudgetLine>& budget);
void AppendUncertaintyBlock(OutputList& output, const UncertaintyRequest& request,
                            const ColourUncertainty& result,
                            const std::vector<UncertaintyBudgetLine>& budget);

// A probability as the report writes it: "62.0 %".
std::string ProbabilityText(double p);
// The Forel-Ule classes of a set (bit k: class k) as the report names them: "FU 6, FU 7".
std::string ForelUleClassesText(std::uint32_t set);

// u with two significant digits ("0.0011", "0.17", "12"); the same number of decimals for a
// value beside it (UncertaintyDecimals).
int UncertaintyDecimals(double u);

}  // namespace xyzwsv
