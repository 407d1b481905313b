#!/usr/bin/env bash
# Peak memory of xyzwsv-cli spectrum on files of one line repeated, for line lengths from 0
# (empty lines) to over 1 MiB and file sizes from 10^5 to 10^8 bytes. The reader keeps no
# lines, ends at the first fault of the wavelength column and at a line over 1 MiB, and caps
# the table, so the peak must stay flat in the file's size. A benchmark, not a test: it
# reports, it does not judge.
#
# Usage: bench/spectrum_memory.sh [PROGRAM] [LARGEST]
#   PROGRAM  the xyzwsv-cli to measure (default: build/native/cli/xyzwsv-cli)
#   LARGEST  the largest file in bytes (default: 100000000)
#
# Prints per line length and file size the peak resident memory (GNU time) and wall time.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/native/cli/xyzwsv-cli}
largest=${2:-100000000}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (Debian package time)" >&2; exit 2; }

input=$(mktemp)
trap 'rm -f "$input"' EXIT

# A line of `length` bytes (without its end): commas, a wavelength column of empty fields.
make_file() {
  local length=$1 size=$2
  python3 - "$length" "$size" "$input" <<'PY'
import sys
length, size, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
line = ("," * length + "\n").encode()
block = line * max(1, (1 << 20) // len(line))
with open(path, "wb") as f:
    written = 0
    while written < size:
        part = block[: size - written]
        f.write(part)
        written += len(part)
PY
}

printf '%-12s %-12s %s\n' "line bytes" "file bytes" "peak, wall time"
for length in 0 1 100 10000 1000000 2000000; do
  size=100000
  while [ "$size" -le "$largest" ]; do
    make_file "$length" "$size"
    # The files are refused (status 1): only the measurement counts here.
    peak=$( (/usr/bin/time -f "%M KiB %e s" "$program" spectrum "$input" 2>&1 >/dev/null || true) | tail -1)
    printf '%-12s %-12s %s\n' "$length" "$size" "$peak"
    size=$((size * 10))
  done
done
