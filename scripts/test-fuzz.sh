#!/usr/bin/env bash
# Bounded fuzzing: builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (the fuzz preset, in build/fuzz or XYZWSV_FUZZ_BUILD_DIR) and runs
# each from its seed corpus for a fixed time (XYZWSV_FUZZ_SECONDS, default 60), as many at once
# as there are cores. A crash, a sanitizer report or a broken invariant fails the run; the
# input that caused it is kept in the build's artifacts folder. Prints how many inputs each
# target executed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh native tools

seconds=${XYZWSV_FUZZ_SECONDS:-60}
targets=(parse_real format_fixed characterise batch spectrum)
build=${XYZWSV_FUZZ_BUILD_DIR:-build/fuzz}

cmake --preset fuzz -B "$build"
cmake --build "$build" --target "${targets[@]/%/_fuzz}"

mkdir -p "$build/artifacts" "$build/logs"
run_target() {
  local target=$1
  mkdir -p "$build/corpus/$target"
  "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$build/corpus/$target" "tests/fuzz/corpus/$target" > "$build/logs/$target.log" 2>&1
}

jobs=$(nproc)
declare -A pid_of
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $target for $seconds s"
  run_target "$target" &
  pid_of[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pid_of[$target]}"; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 inputs in \2 s/p' \
      "$build/logs/$target.log")
    echo "$target: ${runs:-?} - nothing found"
  else
    failed=1
    echo "$target: FAILED - log $build/logs/$target.log" >&2
    tail -n 40 "$build/logs/$target.log" >&2
  fi
done
exit "$failed"
