#!/usr/bin/env bash
# xyzwsv-cli batch beside the plain program (bench/plain_batch.cpp: the same rows computed the
# plain way) and beside the command-line program built with the plain scan, on one generated
# file of random colours. A benchmark, not a test: it reports, it does not judge.
#
# Usage: bench/batch_versus_plain.sh [BUILD_DIR] [ROWS] [ROUNDS]
#   BUILD_DIR  the bench build (default: build/bench)
#   ROWS       colours in the generated file (default: 200000)
#   ROUNDS     interleaved rounds (default: 7)
#
# Each round runs every program once, one after the other (hyperfine, output discarded), so
# a load that comes and goes on a shared machine treats all alike; the table gives the
# median wall time over the rounds, the median CPU time (user + system, all threads), rows
# per second from the wall time, the plain program's median wall time divided by each, and
# "paired": the median over the rounds of the plain program's wall time divided by each's in
# the same round, which a plain program that is slow in some rounds sways less. With
# XYZWSV_CALLGRIND_ROWS=N (e.g. 20000) it adds valgrind's instruction counts on the first N
# rows for the single-threaded runs, which no load disturbs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
rows=${2:-200000}
rounds=${3:-7}
cli="$build/cli/xyzwsv-cli"
plain="$build/bench/xyzwsv-plain-batch"
plain_scan="$build/bench/xyzwsv-cli-plain-scan"
for program in "$cli" "$plain" "$plain_scan"; do
  [ -x "$program" ] || { echo "no program at $program (build the bench preset first)" >&2; exit 2; }
done
command -v hyperfine > /dev/null || { echo "hyperfine is needed" >&2; exit 2; }

data_dir="$build/bench-data"
input="$data_dir/random-colours-$rows.csv"
mkdir -p "$data_dir"
if [ ! -s "$input" ]; then
  # X, Y, Z each in [0, 100), semicolon rows with decimal commas, fixed seed.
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

# The comparison only means something if all write the very same bytes.
"$plain" "$input" > "$data_dir/plain.csv"
for threads in 1 2 7; do
  "$cli" batch --threads "$threads" "$input" | cmp -s - "$data_dir/plain.csv" ||
    { echo "xyzwsv-cli batch --threads $threads differs from the plain program" >&2; exit 1; }
done
rm -f "$data_dir/plain.csv"

names=("plain program" "xyzwsv-cli batch --threads 1" "xyzwsv-cli batch (all cores)"
  "plain-scan build --threads 1" "plain-scan build (all cores)")
commands=("$plain $input" "$cli batch --threads 1 $input" "$cli batch $input"
  "$plain_scan batch --threads 1 $input" "$plain_scan batch $input")

echo "input:   $input ($rows rows)"
echo "cores:   $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
results="$data_dir/versus-plain.tsv"
: > "$results"
for round in $(seq 1 "$rounds"); do
  hyperfine --shell=none --runs 1 --style none --export-csv "$data_dir/round.csv" \
    "${commands[@]}" > /dev/null
  # command,mean,stddev,median,user,system,min,max
  awk -F, -v round="$round" 'NR > 1 { printf "%d\t%d\t%s\t%s\n", round, NR - 2, $2, $5 + $6 }' \
    "$data_dir/round.csv" >> "$results"
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
plain_wall=$(awk -F'\t' '$2 == 0 { print $3 }' "$results" | median)
printf "%-32s %10s %10s %12s %10s %10s\n" "program" "wall s" "CPU s" "rows/s" "vs plain" "paired"
for index in "${!names[@]}"; do
  wall=$(awk -F'\t' -v i="$index" '$2 == i { print $3 }' "$results" | median)
  cpu=$(awk -F'\t' -v i="$index" '$2 == i { print $4 }' "$results" | median)
  # Paired: the plain program's wall time over this one's within each round, then the median.
  paired=$(awk -F'\t' -v i="$index" '$2 == 0 { plain[$1] = $3 } $2 == i { own[$1] = $3 }
    END { for (r in own) print plain[r] / own[r] }' "$results" | median)
  awk -v name="${names[$index]}" -v wall="$wall" -v cpu="$cpu" -v rows="$rows" -v plain="$plain_wall" \
    -v paired="$paired" 'BEGIN { printf "%-32s %10.3f %10.3f %12.0f %9.2fx %9.2fx\n", name, wall, cpu,
      rows / wall, plain / wall, paired }'
done
echo "(medians of $rounds interleaved rounds; paired: the median of the rounds' own ratios)"

if [ -n "${XYZWSV_CALLGRIND_ROWS:-}" ] && command -v valgrind > /dev/null; then
  small="$data_dir/random-colours-$rows-first-$XYZWSV_CALLGRIND_ROWS.csv"
  head -n "$((XYZWSV_CALLGRIND_ROWS + 1))" "$input" > "$small"
  echo
  echo "instructions (valgrind --tool=callgrind) on the first $XYZWSV_CALLGRIND_ROWS rows:"
  count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null |
      awk '/refs:/ { gsub(",", "", $NF); print $NF }'
  }
  plain_count=$(count "$plain" "$small")
  for pair in "plain program|$plain $small" "xyzwsv-cli batch --threads 1|$cli batch --threads 1 $small" \
    "plain-scan build --threads 1|$plain_scan batch --threads 1 $small"; do
    name=${pair%%|*}
    # shellcheck disable=SC2086
    instructions=$(count ${pair#*|})
    awk -v name="$name" -v n="$instructions" -v rows="$XYZWSV_CALLGRIND_ROWS" -v plain="$plain_count" \
      'BEGIN { printf "%-32s %14d instructions  %8.0f per row  %6.2fx\n", name, n, n / rows, plain / n }'
  done
fi
