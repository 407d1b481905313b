/*
 * Forwards each call to the list's callbacks, skipping null ones; CollectInto supplies a pair
 * backed by a vector.
 */
#include "output_list.h"

namespace xyzwsv {

void AppendLine(OutputList& output, std::string_view line) {
  if (output.append != nullptr) output.append(output.context, line);
}

void ClearOutput(OutputList& output) {
  if (output.clear != nullptr) output.clear(output.context);
}

OutputList CollectInto(CollectedLines& sink) {
  OutputList output;
  // Only the address is kept, so sink must outlive the returned list and its copies.
  output.context = &sink;
  output.append = [](void* context, std::string_view line) {
    static_cast<CollectedLines*>(context)->lines.emplace_back(line);
  };
  output.clear = [](void* context) { static_cast<CollectedLines*>(context)->lines.clear(); };
  return output;
}

}  // namespace xyzwsv
