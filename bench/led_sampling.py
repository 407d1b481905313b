#!/usr/bin/python3
"""Noise-free LEDs through `xyzwsv-cli spectrum --emission`: how far a 5 nm sampling of an
LED lands from its 1 nm sampling in x, y, and how far the excitation purity of a narrow LED
rises above 1.

A measurement, not a test: it prints the numbers the README quotes.

Usage (after a native build):

    python3 bench/led_sampling.py [build/native/cli/xyzwsv-cli]

Each LED is a Gaussian line given by its full width at half maximum (FWHM),
S(nm) = exp(-4 ln 2 (nm - peak)^2 / FWHM^2), sampled from 380 to 780 nm at 1 nm and at 5 nm
(which the command interpolates to 1 nm by Sprague's method), its peak at every whole
nanometre from 420 to 680 nm (FWHM 10 and 20 nm) and from 600 to 645 nm for the purity.
Printed: per FWHM the largest |x5 - x1| and |y5 - y1| with the peak where it occurs, and
the largest pe of the lines at 1 nm with its peak.
"""

import csv
import io
import math
import subprocess
import sys

CLI = sys.argv[1] if len(sys.argv) > 1 else "build/native/cli/xyzwsv-cli"


def led(peak, fwhm, step):
    nm = [380 + step * i for i in range((780 - 380) // step + 1)]
    return nm, [math.exp(-4 * math.log(2) * (n - peak) ** 2 / fwhm ** 2) for n in nm]


def characterised(peaks, fwhm, step):
    """{peak: row} of the command's CSV for one LED per peak, all sampled at `step` nm."""
    columns = [led(p, fwhm, step) for p in peaks]
    nm = columns[0][0]
    lines = ["nm," + ",".join(f"P{p}" for p in peaks)]
    for i, n in enumerate(nm):
        lines.append(f"{n}," + ",".join(repr(c[1][i]) for c in columns))
    run = subprocess.run([CLI, "spectrum", "--emission", "-"], input="\n".join(lines) + "\n",
                         capture_output=True, text=True, check=True)
    rows = list(csv.DictReader(io.StringIO(run.stdout)))
    return {int(row["name"][1:]): row for row in rows}


def main():
    peaks = list(range(420, 681))
    for fwhm in (10, 20):
        fine = characterised(peaks, fwhm, 1)
        coarse = characterised(peaks, fwhm, 5)
        for key in ("x", "y"):
            gap, at = max((abs(float(coarse[p][key]) - float(fine[p][key])), p) for p in peaks)
            print(f"FWHM {fwhm} nm: largest |{key}(5 nm) - {key}(1 nm)| = {gap:.2e} "
                  f"(peak {at} nm)")
    for fwhm in (1, 5, 10):
        red = list(range(600, 646))
        rows = characterised(red, fwhm, 1)
        pe, at = max((float(rows[p]["pe"]), p) for p in red)
        above = [p for p in red if float(rows[p]["pe"]) > 1]
        print(f"FWHM {fwhm} nm, peaks 600-645 nm: largest pe = {pe!r} (peak {at} nm); "
              f"pe > 1 for {len(above)} peaks"
              + (f", {above[0]}-{above[-1]} nm" if above else ""))


if __name__ == "__main__":
    main()
