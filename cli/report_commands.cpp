/*
 * Lets report functions that append lines to an OutputList write to a std::ostream instead. Each
 * Print function wraps its stream in a local list and passes that to the report, which calls back
 * into AppendToStream for its lines.
 */
#include "cli/report_commands.h"

#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"

namespace xyzwsv {
namespace {

// An OutputList whose lines go straight to a stream; clearing has no meaning there.
void AppendToStream(void* context, std::string_view line) {
  // The cast must name exactly the type whose address StreamOutput stored. The line is written by
  // length, since a string_view need not end in a null character.
  std::ostream& out = *static_cast<std::ostream*>(context);
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.put('\n');
}

// The list holds only the address of out, so it must not be used after the stream is gone.
OutputList StreamOutput(std::ostream& out) {
  OutputList list;
  list.context = &out;
  list.append = &AppendToStream;
  return list;
}

}  // namespace

void PrintCharacterisationReport(std::ostream& out, std::string_view textX, std::string_view textY,
                                 std::string_view textZ) {
  OutputList list = StreamOutput(out);
  ShowCharacterisation(list, textX, textY, textZ);
}

void PrintCharacterisationReport(std::ostream& out, double X, double Y, double Z,
                                 const Characterisation& rec) {
  OutputList list = StreamOutput(out);
  AppendCharacterisationReport(list, X, Y, Z, rec);
}

void PrintCharacterisationReport(std::ostream& out, std::string_view textX, std::string_view textY,
                                 std::string_view textZ, const ColourReference& reference) {
  OutputList list = StreamOutput(out);
  ShowCharacterisation(list, textX, textY, textZ, reference);
}

void PrintReferenceTests(std::ostream& out) {
  OutputList list = StreamOutput(out);
  RunReferenceTests(list);
}

}  // namespace xyzwsv
