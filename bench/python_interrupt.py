#!/usr/bin/python3
"""How soon a long call of the Python package stops on Ctrl-C.

A benchmark, not a test: it reports, it does not judge.

Usage (after scripts/test-python.sh has installed the package into build/python-venv):

    build/python-venv/bin/python bench/python_interrupt.py [RUNS] [--threads N]

Each long call (characterise of 10^8 colours, sensor_xyz of 10^8 OLCI pixels,
spectrum_to_xyz of 2 * 10^6 spectra at 1 nm) runs RUNS times (default 20) on N threads
(default: every core), with broadcast input that takes no memory. A timer thread sends SIGINT
to the process at a random moment 0.1 to 0.5 s into the call; the latency is the time from
that signal to the KeyboardInterrupt in the caller. Prints the median and the largest latency
of each call, and the rate of the call while it ran (rows finished before the signal are not
counted exactly: the rate is from one uninterrupted call of a tenth of the size).
"""

import os
import random
import signal
import statistics
import sys
import threading
import time

import numpy as np

import xyzwsv

NM = np.arange(360.0, 831.0)
OLCI_BANDS = len(xyzwsv.SENSORS["OLCI"])


def calls(threads):
    """name -> (rows, call of that many rows)."""
    def characterise(rows):
        return xyzwsv.characterise(np.broadcast_to([40.0, 20, 60], (rows, 3)), fields="ok",
                                   threads=threads)

    def sensor(rows):
        return xyzwsv.sensor_xyz(np.broadcast_to(np.full(OLCI_BANDS, 0.01), (rows, OLCI_BANDS)),
                                 "OLCI", threads=threads)

    def spectra(rows):
        return xyzwsv.spectrum_to_xyz(NM, np.broadcast_to(np.full(len(NM), 0.5), (rows, len(NM))),
                                      threads=threads)

    return {"characterise": (10**8, characterise), "sensor_xyz": (10**8, sensor),
            "spectrum_to_xyz": (2 * 10**6, spectra)}


def latency(call, rows, delay):
    # Started in the background by a script, the process inherits SIGINT ignored and Python
    # installs no handler: the one a terminal's Ctrl-C reaches, set here.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(delay, interrupt)
    timer.start()
    try:
        call(rows)
    except KeyboardInterrupt:
        return time.perf_counter() - sent[0]
    finally:
        timer.join()
    raise RuntimeError("the call ended before the signal: make it longer")


def main():
    args = sys.argv[1:]
    threads = None
    if "--threads" in args:
        at = args.index("--threads")
        threads = int(args[at + 1])
        del args[at:at + 2]
    runs = int(args[0]) if args else 20
    rng = random.Random(26)
    print(f"{runs} runs each, threads={threads or 'all cores'}")
    print(f"{'call':18s} {'rows':>12s} {'rows/s':>14s} {'median ms':>10s} {'max ms':>8s}")
    for name, (rows, call) in calls(threads).items():
        start = time.perf_counter()
        call(rows // 10)
        rate = rows // 10 / (time.perf_counter() - start)
        seen = [latency(call, rows, rng.uniform(0.1, 0.5)) for _ in range(runs)]
        print(f"{name:18s} {rows:12,d} {rate:14,.0f} {statistics.median(seen) * 1e3:10.1f} "
              f"{max(seen) * 1e3:8.1f}")


if __name__ == "__main__":
    main()
