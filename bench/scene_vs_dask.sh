#!/usr/bin/env bash
# A generated Sentinel-2 MSI 20 m scene through xyzwsv-cli scene and through the Python
# package's dask route: wall time and peak memory (GNU time -v: maximum resident set size).
# Goals: scene at least 2x faster than the dask route, both below 1 GiB.
# A benchmark, not a test: it reports, it does not judge.
#
# Usage: bench/scene_vs_dask.sh [SIDE] [WORK_DIR] [ROUTES]
#   SIDE: pixels per side (default 10980); WORK_DIR: default build/bench-scene;
#   ROUTES: "scene dask" (default), or one of them.
# Needs the native build (xyzwsv-cli with GDAL), the venv of scripts/test-python.sh,
# python3-gdal and GNU time (Debian: time).
set -euo pipefail
cd "$(dirname "$0")/.."
side=${1:-10980}
work=${2:-build/bench-scene}
cli=build/native/cli/xyzwsv-cli
python=build/python-venv/bin/python
mkdir -p "$work"
input="$work/msi20_${side}.tif"
[ -f "$input" ] || /usr/bin/python3 bench/scene_make.py "$input" "$side"

measure() {  # label command...: wall seconds and peak resident MiB
  local label=$1
  shift
  local log
  log=$(mktemp)
  /usr/bin/time -v "$@" 2> "$log" >/dev/null
  local wall rss cpu
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$log")
  rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$log")
  # CPU seconds too: on a shared machine the wall time says as much about the neighbours.
  cpu=$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%.1f", s}' "$log")
  printf '%-6s side %s: wall %s, CPU %s s, peak %s MiB\n' "$label" "$side" "$wall" "$cpu" "$rss"
  rm -f "$log"
}

routes=${3:-scene dask}
rm -f "$work"/out_scene*.tif "$work"/out_dask*
for route in $routes; do
  case "$route" in
    scene) measure scene "$cli" scene --sensor MSI_20m "$input" -o "$work/out_scene.tif" ;;
    dask) measure dask "$python" bench/scene_dask.py "$input" "$work/out_dask" ;;
  esac
done
echo "cores: $(nproc)"
