#include "cli/uncertainty_command.h"

#include <vector>

#include "cli/run_cli.h"
#include "colorimetry/colour_reference.h"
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
  CollectedLines lines;
  OutputList list = CollectInto(lines);
  const UncertaintyRefusal refusal = AppendUncertaintyBlock(list, request);
  if (refusal != UncertaintyRefusal::kNone) {
    err << "xyzwsv-cli uncertainty: " << UncertaintyRefusalText(refusal) << '\n';
    return kExitUsage;
  }
  for (const std::string& line : lines.lines) out << line << '\n';
  return kExitSuccess;
}

}  // namespace xyzwsv
