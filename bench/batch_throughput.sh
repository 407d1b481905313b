#!/usr/bin/env bash
# Batch throughput of xyzwsv-cli: rows per second on a generated file of a million colours.
# A benchmark, not a test: it reports, it does not judge.
#
# Usage: bench/batch_throughput.sh [PROGRAM] [ROWS]
#   PROGRAM  the xyzwsv-cli to time (default: build/native/cli/xyzwsv-cli)
#   ROWS     colours in the generated file (default: 1000000)
#
# The colours are spread over the whole object-colour range, X, Y, Z each in [0, 100), as
# semicolon rows with decimal commas, the way a German spreadsheet writes them; so every
# row goes through the field reading, both boundary searches and the number text. The
# file is made once by awk with a fixed seed and kept in the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/native/cli/xyzwsv-cli}
rows=${2:-1000000}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }

data_dir=$(dirname "$program")/bench-data
input="$data_dir/colours-$rows.csv"
mkdir -p "$data_dir"
if [ ! -s "$input" ]; then
  awk -v rows="$rows" 'BEGIN {
    srand(19310);
    print "X;Y;Z";
    for (i = 0; i < rows; i++) {
      line = sprintf("%.4f;%.4f;%.4f", 100 * rand(), 100 * rand(), 100 * rand());
      gsub(/\./, ",", line);
      print line;
    }
  }' > "$input"
fi

echo "program: $program"
echo "input:   $input ($rows rows, $(du -h "$input" | cut -f1))"
if command -v hyperfine > /dev/null; then
  hyperfine --warmup 1 --runs 3 --export-csv "$data_dir/batch_throughput.csv" \
    "$program batch $input > /dev/null"
  # command,mean,stddev,...: the mean of the second line.
  mean=$(awk -F, 'NR == 2 { print $2 }' "$data_dir/batch_throughput.csv")
else
  best=""
  for run in 1 2 3; do
    start=$(date +%s.%N)
    "$program" batch "$input" > /dev/null
    end=$(date +%s.%N)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    echo "run $run: $seconds s"
    if [ -z "$best" ] || awk -v s="$seconds" -v b="$best" 'BEGIN { exit !(s < b) }'; then
      best=$seconds
    fi
  done
  mean=$best
  echo "(best of 3 runs; install hyperfine for mean and spread)"
fi
awk -v rows="$rows" -v s="$mean" 'BEGIN { printf "seconds: %.3f\nrows/s:  %.0f\n", s, rows / s }'
