#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xyzwsv {

// The ordered list of output lines, oldest first. The reports only append; the window's
// "Leeren" clears. A plain record of two callbacks, so that the window can present it in
// its list box, the command line can print it and the tests can collect it.
struct OutputList {
  void* context = nullptr;
  void (*append)(void* context, std::string_view line) = nullptr;
  void (*clear)(void* context) = nullptr;
};

// Adds one line (UTF-8) at the end. Does nothing when the list has no append callback.
void AppendLine(OutputList& output, std::string_view line);
// Removes every line. Does nothing when the list has no clear callback.
void ClearOutput(OutputList& output);

// An OutputList that keeps its lines in memory (tests, the command line).
struct CollectedLines {
  std::vector<std::string> lines;
};
OutputList CollectInto(CollectedLines& sink);

}  // namespace xyzwsv
