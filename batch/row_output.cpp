#include "batch/row_output.h"

#include <atomic>
#include <csignal>
#include <cstddef>

namespace xyzwsv {
namespace {

#ifdef SIGHUP
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
#else
const int kEndingSignals[] = {SIGINT, SIGTERM};
#endif

// Lock-free atomics, so that the handler (on whichever thread the signal arrives) may read
// and write them.
std::atomic<int> g_writing{0};  // WriteRows calls under way
std::atomic<int> g_held{0};     // a signal that came during a write, or 0

void EndBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

/*
 * Ends the program by the signal, unless rows are being written: then it is held for the
 * writer, which ends the program once its rows are out. The writer clears g_writing before it
 * looks at g_held, the handler sets g_held before it looks at g_writing again: whichever comes
 * second sees the other's mark, so a held signal is never lost.
 */
extern "C" void EndOrHold(int signal) {
  if (g_writing.load() == 0) EndBy(signal);
  g_held.store(signal);
  if (g_writing.load() == 0) EndBy(signal);
}

}  // namespace

RowsWholeOnSignals::RowsWholeOnSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    previous_[i] = std::signal(kEndingSignals[i], EndOrHold);
    if (previous_[i] == SIG_IGN) std::signal(kEndingSignals[i], SIG_IGN);
  }
}

RowsWholeOnSignals::~RowsWholeOnSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (previous_[i] != SIG_ERR) std::signal(kEndingSignals[i], previous_[i]);
  }
}

bool WriteRows(std::ostream& out, std::string_view rows) {
  g_writing.fetch_add(1);
  out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  out.flush();
  g_writing.fetch_sub(1);
  if (const int held = g_held.load(); held != 0 && g_writing.load() == 0) EndBy(held);
  return static_cast<bool>(out);
}

}  // namespace xyzwsv
