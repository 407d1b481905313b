#pragma once

#include <cstdint>
#include <ostream>

namespace xyzwsv {

// A progress bar of the scene command on standard error, shown only when that is a
// terminal (a log file or a pipe gets no bar): one line, redrawn in place.
class SceneProgress {
 public:
  SceneProgress(std::ostream& err, std::int64_t total);
  // Redraws the bar for `done` of the total, if it changed.
  void Show(std::int64_t done);
  // Ends the bar's line (if one was drawn).
  void Finish();

 private:
  std::ostream& err_;
  std::int64_t total_;
  bool terminal_;
  int shownPercent_ = -1;
};

}  // namespace xyzwsv
