#!/usr/bin/env bash
# Shows that the boundary search allocates nothing: the probe runs 100000 rounds of
# FullColourLuminance and FullColourLuminanceAt (three to four boundary searches each)
# under valgrind, with the system allocator, and valgrind reports the heap usage.
# Usage: bench/count_boundary_allocations.sh [native build dir, default build/native]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/native}
command -v valgrind >/dev/null || { apt-get update -qq && apt-get install -y -qq valgrind; }
cmake --build "$build" --target xyzwsv_colorimetry
probe=$(mktemp -d)/probe
trap 'rm -rf "$(dirname "$probe")"' EXIT
g++ -std=c++20 -O2 -ffp-contract=off -I. bench/boundary_allocation_probe.cpp \
  "$build/colorimetry/libxyzwsv_colorimetry.a" -o "$probe"
valgrind "$probe" 100000 2>&1 | grep -E "total heap usage"
