#!/usr/bin/python3
"""How fast Ctrl-C ends xyzwsv-cli batch and spectrum, and whether the output ends whole.

A benchmark, not a test: it reports, it does not judge. tests/cli/spectrum_process_check.cpp
checks the same with a generous bound.

Usage: bench/cli_interrupt.py [PROGRAM] [ROUNDS]
  PROGRAM  the command line (default: build/native/cli/xyzwsv-cli)
  ROUNDS   signals per command (default: 20)

Each round starts the command on an input that takes seconds (2 million colours for batch
with --threads 1 and with every core, a file of 60 000 spectra for spectrum), sends SIGINT
0.2 to 0.6 s in, and measures the time from the signal to the program's end, and whether
standard output ends after a whole row (a line end).
"""

import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def colours(path, rows):
    rnd = random.Random(5)
    with open(path, "w") as f:
        f.write("X,Y,Z\n")
        for _ in range(rows):
            f.write(f"{rnd.uniform(0, 100):.4f},{rnd.uniform(0, 100):.4f},"
                    f"{rnd.uniform(0, 100):.4f}\n")


def spectra(path, count):
    rnd = random.Random(6)
    with open(path, "w") as f:
        f.write("nm," + ",".join(f"s{i}" for i in range(count)) + "\n")
        for nm in range(380, 781, 5):
            f.write(f"{nm}," + ",".join(f"{rnd.random():.4f}" for _ in range(count)) + "\n")


def latencies(command, rounds, out_path):
    rnd = random.Random(7)
    waits, whole = [], 0
    for _ in range(rounds):
        with open(out_path, "wb") as out:
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.DEVNULL)
            time.sleep(rnd.uniform(0.2, 0.6))
            sent = time.perf_counter()
            process.send_signal(signal.SIGINT)
            process.wait()
            waits.append(time.perf_counter() - sent)
        data = Path(out_path).read_bytes()
        whole += data.endswith(b"\n") or not data
    return waits, whole


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/native/cli/xyzwsv-cli"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as folder:
        table, spectrum_file = os.path.join(folder, "c.csv"), os.path.join(folder, "s.csv")
        colours(table, 2_000_000)
        spectra(spectrum_file, 60_000)
        out = os.path.join(folder, "out.csv")
        print("| command | median (ms) | max (ms) | output ends whole |")
        print("|---|---:|---:|---:|")
        for name, command in [("batch --threads 1", [program, "batch", "--threads", "1", table]),
                              ("batch (every core)", [program, "batch", table]),
                              ("spectrum", [program, "spectrum", spectrum_file])]:
            waits, whole = latencies(command, rounds, out)
            print(f"| `{name}` | {1000 * statistics.median(waits):.1f} | "
                  f"{1000 * max(waits):.1f} | {whole} of {rounds} |")


if __name__ == "__main__":
    main()
