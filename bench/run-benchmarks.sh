#!/usr/bin/env bash
# Builds the benchmarks (the bench preset) and runs them in one go: the Google Benchmark suite
# (medians of 5 repetitions, interleaved at random so that a drifting clock treats every
# benchmark alike), the speed-up of Characterise over the plain scan, and the batch
# throughput of xyzwsv-cli with the plain scan and with the program's own search, and the batch
# beside the plain program (bench/batch_versus_plain.sh, with instruction counts).
# Usage: bench/run-benchmarks.sh [extra Google Benchmark options, e.g. --benchmark_filter=...]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${XYZWSV_BENCH_BUILD_DIR:-build/bench}
cmake --preset bench -B "$build" > /dev/null
cmake --build "$build"

echo "== machine"
lscpu | grep -E '^(Model name|CPU\(s\)|Thread\(s\) per core|Core\(s\) per socket|CPU max MHz)' || true

echo "== benchmarks"
"$build/bench/xyzwsv_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@" | tee "$build/bench/results.txt"

# CPU time of a median line in nanoseconds (the column after the wall time and its unit).
awk '
  function ns(value, unit) {
    return unit == "ns" ? value : unit == "us" ? value * 1e3 : unit == "ms" ? value * 1e6 : value * 1e9
  }
  $1 == "BM_Characterise/plain_scan_median" { plain = ns($4, $5) }
  $1 == "BM_Characterise/fast_median" { fast = ns($4, $5) }
  END { if (plain && fast) printf "== Characterise: %.0f ns with the plain scan, %.0f ns with the fast search: %.2f times faster\n", plain, fast, plain / fast }
' "$build/bench/results.txt"

if [ -x "$build/bench/xyzwsv-cli-plain-scan" ]; then
  echo "== batch throughput, plain scan"
  bench/batch_throughput.sh "$build/bench/xyzwsv-cli-plain-scan"
  echo "== batch throughput"
  bench/batch_throughput.sh "$build/cli/xyzwsv-cli"
fi

echo "== batch beside the plain program"
XYZWSV_CALLGRIND_ROWS=${XYZWSV_CALLGRIND_ROWS:-20000} bench/batch_versus_plain.sh "$build"
