#!/usr/bin/env bash
# The soak: FormatFixed against printf("%.*f"), ParseReal and ParseWholeReal against strtod,
# the fast boundary search against the plain scan, bit for bit, and the batch's shortest
# number text against std::to_chars, byte for byte, on generated cases.
# Outside the test suite: at full size it runs for a long while.
# Usage: bench/soak.sh [FORMAT_CASES [PARSE_CASES [DIRECTION_CASES [THREADS [SHORTEST_CASES]]]]]
#        (defaults 1e8 1e7 1e8 1 1e8; on a shared machine run it under nice)
# Prints a progress line while it runs and "N passed, N failed" at the end; exit status 0
# when nothing failed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${XYZWSV_BENCH_BUILD_DIR:-build/bench}
cmake --preset bench -B "$build" > /dev/null
cmake --build "$build" --target xyzwsv_soak > /dev/null

"$build/bench/xyzwsv_soak" "${1:-1e8}" "${2:-1e7}" "${3:-1e8}" "${4:-1}" "${5:-1e8}"
