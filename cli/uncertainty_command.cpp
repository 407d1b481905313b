#include "cli/uncertainty_command.h"

#include <vector>

#include "cli/run_cli.h"
#include "colorimetry/colour_reference.h"
#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/uncertainty_report.h"
#include "text/number_text.h"

namespace xyzwsv {

int RunUncertaintyCommand(const CliArguments& parsed, const ColourReference& reference,
                          std::ostream& out, std::ostream& err) {
  const UncertaintyArguments& options = parsed.uncertainty;
  double xyz[3] = {0, 0, 0};
  if (!options.xyGiven) {
    for (int i = 0; i < 3; ++i) xyz[i] = ReadNumberField(parsed.values[i]);
  }
  UncertaintyRequest request = MakeUncertaintyRequest(options, xyz);
  request.reference = &reference;
  ColourUncertainty result;
  if (!PropagateUncertainty(request, result)) {
    err << "xyzwsv-cli uncertainty: Die Korrelationen passen nicht zueinander (die "
           "Kovarianzmatrix ist nicht positiv semidefinit).\n";
    return kExitUsage;
  }
  // The budget: each input alone, with its own variance.
  const char* const names[2][3] = {{"X", "Y", "Z"}, {"x", "y", "Y"}};
  std::vector<UncertaintyBudgetLine> budget;
  for (int i = 0; i < 3; ++i) {
    if (!(request.covariance[i][i] > 0)) continue;
    Covariance3 component = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    component[i][i] = request.covariance[i][i];
    budget.push_back(
        {names[options.xyGiven ? 1 : 0][i], ComponentContribution(request, component)});
  }
  CollectedLines lines;
  OutputList list = CollectInto(lines);
  InputTristimulus(request.input, request.values, xyz);
  AppendCharacterisationReport(list, xyz[0], xyz[1], xyz[2], result.estimate,
                               result.estimate.message, reference);
  AppendUncertaintyReport(list, result, budget);
  for (const std::string& line : lines.lines) out << line << '\n';
  return kExitSuccess;
}

}  // namespace xyzwsv
