#!/usr/bin/env bash
# Peak memory of xyzwsv-cli batch by thread count, on the input that costs the most per line:
# lines just under 1 MiB (a colour padded with blanks). What the run holds in flight is
# bounded in bytes for the whole run, so the peak must not grow with --threads beyond what
# the allocator keeps per thread. A benchmark, not a test: it reports, it does not judge.
#
# Usage: bench/batch_memory.sh [PROGRAM] [LINES]
#   PROGRAM  the xyzwsv-cli to measure (default: build/native/cli/xyzwsv-cli)
#   LINES    lines of the generated file (default: 300)
#
# Prints, per thread count, the peak resident memory as the kernel counts it (GNU time) and
# the wall time; also once with mimalloc told to return freed memory at once
# (MIMALLOC_PURGE_DELAY=0), which shows what the program itself holds.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/native/cli/xyzwsv-cli}
lines=${2:-300}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (Debian package time)" >&2; exit 2; }

input=$(mktemp)
trap 'rm -f "$input"' EXIT
awk -v lines="$lines" 'BEGIN {
  pad = "        ";
  while (length(pad) < 1048575 - 8) pad = pad pad;
  pad = substr(pad, 1, 1048575 - 8);
  for (i = 0; i < lines; i++) print "40,20,60" pad;
}' > "$input"

echo "lines of 1 MiB - 1 byte: $lines"
for threads in 1 2 16 64 256; do
  for purge in default 0; do
    if [ "$purge" = default ]; then
      peak=$(/usr/bin/time -f "%M KiB %e s" "$program" batch --threads "$threads" "$input" 2>&1 >/dev/null | tail -1)
    else
      peak=$(MIMALLOC_PURGE_DELAY=0 MIMALLOC_RESET_DELAY=0 \
             /usr/bin/time -f "%M KiB %e s" "$program" batch --threads "$threads" "$input" 2>&1 >/dev/null | tail -1)
    fi
    printf 'threads %3d  allocator purge %-7s  peak %s\n' "$threads" "$purge" "$peak"
  done
done
