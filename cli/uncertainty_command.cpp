/*
 * Carries the uncertainty command from parsed options to its report and optional diagram. One
 * computation fills the result and budget before anything is written to out, so a refusal leaves
 * only a message on err.
 */
#include "cli/uncertainty_command.h"

#include <vector>

#include "cli/command_output.h"
#include "cli/run_cli.h"
#include "colorimetry/colour_reference.h"
#include "diagram/svg_diagram.h"
#include "diagram/uncertainty_layout.h"
#include "reports/output_list.h"
#include "reports/uncertainty_report.h"
#include "text/number_text.h"

namespace xyzwsv {

int RunUncertaintyCommand(const CliArguments& parsed, const ColourReference& reference,
                          std::ostream& out, std::ostream& err) {
  const UncertaintyArguments& options = parsed.uncertainty;
  double xyz[3] = {0, 0, 0};
  if (!options.xyGiven) {
    // Needs three values, the count CheckUncertaintyArguments demands; with --xy the zeros stay
    // and MakeUncertaintyRequest ignores them.
    for (int i = 0; i < 3; ++i) xyz[i] = ReadNumberField(parsed.values[i]);
  }
  UncertaintyRequest request = MakeUncertaintyRequest(options, xyz);
  // The request holds only a pointer, so the reference must outlive its use here.
  request.reference = &reference;
  ColourUncertainty result;
  std::vector<UncertaintyBudgetLine> budget;
  const UncertaintyRefusal refusal = ComputeUncertaintyBlock(request, result, budget);
  // A refusal returns the status of a wrong command line, not that of a file failure.
  if (refusal != UncertaintyRefusal::kNone) {
    err << "xyzwsv-cli uncertainty: " << UncertaintyRefusalText(refusal) << '\n';
    return kExitUsage;
  }
  // "-o -": the picture alone on standard output.
  if (parsed.outputPath != "-") {
    CollectedLines lines;
    OutputList list = CollectInto(lines);
    AppendUncertaintyBlock(list, request, result, budget);
    for (const std::string& line : lines.lines) out << line << '\n';
  }
  // No output path means the report was all; a file name gets both report and picture.
  if (parsed.outputPath.empty()) return kExitSuccess;
  return WriteCommandOutput("uncertainty", parsed.outputPath,
                            ChromaticityDiagramSvg(LayOutUncertaintyDiagram(request, result)), out,
                            err);
}

}  // namespace xyzwsv
