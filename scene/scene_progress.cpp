/*
 * Draws the progress bar by rewriting one terminal line, and writes nothing while the whole
 * percentage is unchanged.
 */
#include "scene/scene_progress.h"

#include <unistd.h>
#include <string>

#include "text/integer_text.h"

namespace xyzwsv {

SceneProgress::SceneProgress(std::ostream& err, std::int64_t total)
    : err_(err), total_(total), terminal_(isatty(STDERR_FILENO) != 0) {}

void SceneProgress::Show(std::int64_t done) {
  if (!terminal_ || total_ <= 0) return;
  const int percent = static_cast<int>(done * 100 / total_);
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  constexpr int kWidth = 40;
  // Rounds down: 37 % gives 37 * 40 / 100 = 14 marks and 26 dots.
  const int filled = percent * kWidth / 100;
  err_ << "\rscene: [" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] "
       << IntegerText(percent) << " %" << std::flush;
}

void SceneProgress::Finish() {
  // shownPercent_ is still -1 if no bar was drawn.
  if (terminal_ && shownPercent_ >= 0) err_ << '\n' << std::flush;
}

}  // namespace xyzwsv
