#pragma once

#include <ostream>
#include <string_view>

namespace xyzwsv {

// Output in whole rows, even when the program is interrupted.
//
// Ctrl-C (SIGINT), SIGTERM and SIGHUP end the program at once, wherever it is (waiting for
// input, computing), except while WriteRows hands a piece of whole rows to the output: then
// the signal is held until the piece is written and flushed, and ends the program right
// after, as it would have. So an interrupted batch or spectrum run leaves its output ending
// after a whole row, never in the middle of one. The signals are handled so only while a
// RowsWholeOnSignals lives (the command line, around the commands that write rows); a signal
// ignored before (nohup) stays ignored.
class RowsWholeOnSignals {
 public:
  RowsWholeOnSignals();
  ~RowsWholeOnSignals();
  RowsWholeOnSignals(const RowsWholeOnSignals&) = delete;
  RowsWholeOnSignals& operator=(const RowsWholeOnSignals&) = delete;

 private:
  using Handler = void (*)(int);
  Handler previous_[3];
};

// Writes rows (whole lines) to out and flushes it. False when the output failed.
bool WriteRows(std::ostream& out, std::string_view rows);

}  // namespace xyzwsv
