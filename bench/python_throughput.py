#!/usr/bin/python3
"""Throughput of xyzwsv.characterise on a million colours, beside xyzwsv-cli batch.

A benchmark, not a test: it reports, it does not judge.

Usage (after scripts/test-python.sh has installed the package into build/python-venv):

    build/python-venv/bin/python bench/python_throughput.py [PROGRAM] [ROWS]

PROGRAM is the xyzwsv-cli to time (default build/native/cli/xyzwsv-cli), ROWS the number of
colours (default 1000000). The colours are X, Y, Z each uniform in [0, 100) with a fixed
seed, as in bench/batch_throughput.sh. The package characterises the float64 array already
in memory; the command line reads the same doubles from a CSV file (shortest texts) and
writes its CSV to /dev/null, so its figure includes reading and writing text. Both: best of
3 runs, wall clock. Then one more, untimed call of characterise under tracemalloc gives the
memory it takes beyond its results.
"""

import subprocess
import sys
import time
import tracemalloc
from pathlib import Path

import numpy as np

import xyzwsv

RUNS = 3


def best_of(runs, action):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    project = Path(__file__).resolve().parent.parent
    program = Path(sys.argv[1] if len(sys.argv) > 1 else
                   project / "build" / "native" / "cli" / "xyzwsv-cli")
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    if not program.exists():
        sys.exit(f"no program at {program} (build it first)")

    XYZ = np.random.default_rng(19310).uniform(0, 100, size=(rows, 3))
    data_dir = program.parent / "bench-data"
    data_dir.mkdir(exist_ok=True)
    source = data_dir / f"python-colours-{rows}.csv"
    with open(source, "w", encoding="ascii") as out:
        out.write("X,Y,Z\n")
        out.writelines(f"{X!r},{Y!r},{Z!r}\n" for X, Y, Z in XYZ.tolist())

    def run_cli():
        with open(source, "rb") as stdin:
            subprocess.run([str(program), "batch", "-"], stdin=stdin,
                           stdout=subprocess.DEVNULL, check=True)

    xyzwsv.characterise(XYZ[:1000])  # warm-up
    package_seconds = best_of(RUNS, lambda: xyzwsv.characterise(XYZ))
    run_cli()  # warm-up
    cli_seconds = best_of(RUNS, run_cli)

    tracemalloc.start()
    result = xyzwsv.characterise(XYZ)
    _, peak = tracemalloc.get_traced_memory()
    tracemalloc.stop()
    results = sum(a.nbytes for a in result.values())

    print(f"colours: {rows} (X, Y, Z uniform in [0, 100)), best of {RUNS} runs")
    print(f"xyzwsv.characterise   {package_seconds:8.3f} s  {rows / package_seconds:12,.0f} colours/s")
    print(f"xyzwsv-cli batch      {cli_seconds:8.3f} s  {rows / cli_seconds:12,.0f} colours/s")
    print(f"characterise memory: peak {peak / 2**20:.1f} MiB traced, of which results "
          f"{results / 2**20:.1f} MiB ({results / rows:.0f} bytes per colour)")


if __name__ == "__main__":
    main()
