// xyzwsv_soak FORMAT_CASES PARSE_CASES DIRECTION_CASES [THREADS [SHORTEST_CASES]]
//
// Runs the four soaks one after another (see soak.h), writes a progress line to standard
// error while each runs, the first failures as they are found, a summary line per soak and
// "N passed, N failed" at the end. Exit status 0 when nothing failed.
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/soak_cases.h"
#include "colorimetry/spectral_locus.h"

namespace {

using xyzwsv::soak::CaseCheck;

constexpr std::uint64_t kBatch = 4096;  // cases a worker claims at a time
constexpr int kFailuresShown = 10;

struct Soak {
  const char* name;
  CaseCheck check;
  std::uint64_t cases;
};

// Shared by the workers of one soak and made afresh for each. nextCase may run past the number of
// cases, but done ends exactly on it, because each batch adds its clipped size.
struct Tally {
  std::atomic<std::uint64_t> nextCase{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> failed{0};
  std::mutex reportMutex;
};

void Work(const Soak& soak, Tally& tally) {
  std::string failure;
  while (true) {
    // The atomic add gives each batch to one worker. With 10000 cases the batches start at 0, 4096
    // and 8192, and the last is clipped to 1808 cases; a worker that draws a start of 10000 or
    // more stops.
    const std::uint64_t first = tally.nextCase.fetch_add(kBatch);
    if (first >= soak.cases) return;
    const std::uint64_t last = std::min(first + kBatch, soak.cases);
    for (std::uint64_t index = first; index < last; ++index) {
      if (soak.check(index, failure)) continue;
      // The count comes from the increment itself, so no two failures share a number and at most
      // kFailuresShown are printed, while all are counted.
      const std::uint64_t count = ++tally.failed;
      if (count <= kFailuresShown) {
        std::lock_guard<std::mutex> lock(tally.reportMutex);
        std::fprintf(stderr, "\n%s case %" PRIu64 ": %s\n", soak.name, index, failure.c_str());
      }
    }
    // Added after the batch's failures are counted, so failed is final once done reaches the
    // number of cases.
    tally.done += last - first;
  }
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Needs at least one thread: without workers done would stay at 0 and the wait below would not end
// unless there were no cases.
std::uint64_t RunSoak(const Soak& soak, unsigned threads) {
  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back(Work, std::cref(soak), std::ref(tally));
  while (tally.done.load() < soak.cases) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::uint64_t done = tally.done.load();
    const double seconds = Seconds(start);
    // Until the first batch is finished the rate is 0, and the time left is then shown as 0
    // instead of dividing by it.
    const double rate = done / (seconds > 0 ? seconds : 1);
    std::fprintf(stderr,
                 "\r%-12s %13" PRIu64 " / %" PRIu64 " (%5.1f %%), %" PRIu64
                 " failed, %.0f s, about %.0f s left   ",
                 soak.name, done, soak.cases, 100.0 * done / soak.cases, tally.failed.load(),
                 seconds, rate > 0 ? (soak.cases - done) / rate : 0.0);
  }
  // The workers hold references to the local tally, and destroying a thread that was not joined
  // ends the program.
  for (std::thread& worker : workers) worker.join();
  const std::uint64_t failed = tally.failed.load();
  std::fprintf(stderr, "\n");
  // Results go to standard output and progress to standard error, so redirected output holds the
  // summaries alone; the flush shows each as soon as its soak ends.
  std::printf("%-12s %13" PRIu64 " cases %10" PRIu64 " failed %10.1f s\n", soak.name, soak.cases,
              failed, Seconds(start));
  std::fflush(stdout);
  return failed;
}

// A fraction is cut off (2.5 gives 2), and text that starts with no number gives 0, which runs no
// case of that soak.
std::uint64_t CountArgument(const char* text) {
  // Accepts 100000000 as well as 1e8.
  return static_cast<std::uint64_t>(std::strtod(text, nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr,
                 "usage: xyzwsv_soak FORMAT_CASES PARSE_CASES DIRECTION_CASES [THREADS "
                 "[SHORTEST_CASES]]\n");
    return 2;
  }
  xyzwsv::LoadSpectralLocus();
  const unsigned threads = argc >= 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 1;
  const Soak soaks[] = {
      {"FormatFixed", xyzwsv::soak::CheckFormatFixedCase, CountArgument(argv[1])},
      {"ParseReal", xyzwsv::soak::CheckParseRealCase, CountArgument(argv[2])},
      {"boundary", xyzwsv::soak::CheckBoundaryCase, CountArgument(argv[3])},
      {"shortest", xyzwsv::soak::CheckShortestNumberCase,
       argc == 6 ? CountArgument(argv[5]) : std::uint64_t{100000000}},
  };
  std::uint64_t total = 0, failed = 0;
  for (const Soak& soak : soaks) {
    // atoi gives 0 for text without a number; it becomes 1 because RunSoak needs a worker.
    failed += RunSoak(soak, threads < 1 ? 1 : threads);
    total += soak.cases;
  }
  std::printf("%" PRIu64 " passed, %" PRIu64 " failed\n", total - failed, failed);
  return failed == 0 ? 0 : 1;
}
