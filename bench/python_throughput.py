#!/usr/bin/python3
"""Throughput of xyzwsv.characterise beside the engine's own loop and xyzwsv-cli batch.

A benchmark, not a test: it reports, it does not judge.

Usage (after scripts/test-python.sh has installed the package into build/python-venv and
`cmake --preset bench && cmake --build --preset bench --target xyzwsv-characterise-loop`):

    build/python-venv/bin/python bench/python_throughput.py [ROWS] [--cli PROGRAM]

ROWS colours (default 10 000 000), X, Y, Z each uniform in [0, 100) with a fixed seed. The
same doubles go (1) as a binary file to build/bench/bench/xyzwsv-characterise-loop, a plain
C++ loop of Characterise on one core (the engine's own rate), (2) to xyzwsv.characterise with
threads=1 and with all cores, from the float64 array in memory, and (3) with --cli, as a CSV
file of shortest texts to xyzwsv-cli batch (which also reads and writes text). Best of 3 runs,
wall clock. Then one untimed call of characterise under tracemalloc gives the memory it takes
beyond its results.
"""

import os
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


def line(what, seconds, rows):
    print(f"{what:34s} {seconds:8.3f} s  {rows / seconds:12,.0f} colours/s")


def main():
    project = Path(__file__).resolve().parent.parent
    args = sys.argv[1:]
    cli = None
    if "--cli" in args:
        k = args.index("--cli")
        cli = Path(args[k + 1])
        del args[k:k + 2]
    rows = int(args[0]) if args else 10_000_000
    loop = project / "build" / "bench" / "bench" / "xyzwsv-characterise-loop"
    if not loop.exists():
        sys.exit(f"no engine loop at {loop} (cmake --build --preset bench "
                 "--target xyzwsv-characterise-loop)")

    XYZ = np.random.default_rng(19310).uniform(0, 100, size=(rows, 3))
    data_dir = loop.parent / "bench-data"
    data_dir.mkdir(exist_ok=True)
    binary = data_dir / f"python-colours-{rows}.f64"
    XYZ.tofile(binary)

    print(f"colours: {rows} (X, Y, Z uniform in [0, 100)), best of {RUNS} runs; "
          f"cores available: {len(os.sched_getaffinity(0))}; load average before: "
          f"{' '.join(f'{v:.2f}' for v in os.getloadavg())}")
    done = subprocess.run([str(loop), str(binary), str(RUNS)], capture_output=True, text=True,
                          check=True)
    engine_rate = float(done.stdout.split("s  ")[1].split()[0])
    print(f"{'engine loop (C++, one core)':34s} {rows / engine_rate:8.3f} s  "
          f"{engine_rate:12,.0f} colours/s")

    xyzwsv.characterise(XYZ[:1000])  # warm-up
    one = best_of(RUNS, lambda: xyzwsv.characterise(XYZ, threads=1))
    line("characterise(threads=1)", one, rows)
    every = best_of(RUNS, lambda: xyzwsv.characterise(XYZ))
    line("characterise(threads=None)", every, rows)
    lam = best_of(RUNS, lambda: xyzwsv.characterise(XYZ, fields=("lambda",)))
    line("characterise(fields=('lambda',))", lam, rows)
    print(f"threads=1 / engine: {rows / one / engine_rate:.2f};  all cores / threads=1: "
          f"{one / every:.2f}")

    if cli is not None:
        source = data_dir / f"python-colours-{rows}.csv"
        with open(source, "w", encoding="ascii") as out:
            out.write("X,Y,Z\n")
            out.writelines(f"{X!r},{Y!r},{Z!r}\n" for X, Y, Z in XYZ.tolist())

        def run_cli():
            with open(source, "rb") as stdin:
                subprocess.run([str(cli), "batch", "-"], stdin=stdin,
                               stdout=subprocess.DEVNULL, check=True)

        line("xyzwsv-cli batch (CSV in and out)", best_of(RUNS, run_cli), rows)

    tracemalloc.start()
    result = xyzwsv.characterise(XYZ)
    _, peak = tracemalloc.get_traced_memory()
    tracemalloc.stop()
    results = sum(a.nbytes for a in result.values())
    print(f"characterise memory: peak {peak / 2**20:.1f} MiB traced, of which results "
          f"{results / 2**20:.1f} MiB ({results / rows:.0f} bytes per colour)")
    print(f"load average after: {' '.join(f'{v:.2f}' for v in os.getloadavg())}")


if __name__ == "__main__":
    main()
