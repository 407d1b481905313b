#!/usr/bin/python3
"""Reference tristimulus values of the CIE test-colour samples in CIE-TCS.sp.

Written apart from the program's C++ code, to check it: exact rational arithmetic
(fractions.Fraction) on the decimal texts of the files, with Sprague's interpolation in the
CIE 167 form on the sample values themselves (not the program's form on differences), then

    X = 100 * sum(beta * xbar) / sum(xbar)   (and Y, Z likewise)

over the 1 nm grid 360..830 nm. The printed values are the exact results rounded to 15
significant digits; the program's double results must agree to rounding.

Run: python3 tests/cli/data/tcs_reference.py  (from the repository's top folder)
"""

from fractions import Fraction
from pathlib import Path

HERE = Path(__file__).resolve().parent
CMF = HERE.parents[2] / "colorimetry" / "data" / "cie1931_2deg_cmf_1nm.csv"


def read_cmf():
    rows = CMF.read_text().split("\n")[1:]
    table = {}
    for row in rows:
        if row:
            nm, *values = row.split(",")
            table[int(nm)] = [Fraction(v) for v in values]
    return table


def read_tcs():
    lines = (HERE / "CIE-TCS.sp").read_text().split("\n")
    fields = lines[lines.index("BEGIN_DATA_FORMAT") + 1].split()
    wavelengths = [int(f[5:]) for f in fields[1:]]
    start = lines.index("BEGIN_DATA") + 1
    samples = []
    for line in lines[start:lines.index("END_DATA")]:
        name, *values = line.split()
        samples.append((name, [Fraction(v) for v in values]))
    return wavelengths, samples


def sprague(r, step, first, grid):
    """Values at the grid wavelengths by Sprague's interpolation (CIE 167:2005)."""
    n = len(r)
    ext = [(884 * r[0] - 1960 * r[1] + 3033 * r[2] - 2648 * r[3] + 1080 * r[4] - 180 * r[5]) / 209,
           (508 * r[0] - 540 * r[1] + 488 * r[2] - 367 * r[3] + 144 * r[4] - 24 * r[5]) / 209]
    ext += r
    ext += [(-24 * r[n - 6] + 144 * r[n - 5] - 367 * r[n - 4] + 488 * r[n - 3] - 540 * r[n - 2]
             + 508 * r[n - 1]) / 209,
            (-180 * r[n - 6] + 1080 * r[n - 5] - 2648 * r[n - 4] + 3033 * r[n - 3]
             - 1960 * r[n - 2] + 884 * r[n - 1]) / 209]
    out = []
    for nm in grid:
        j, rest = divmod(nm - first, step)
        if rest == 0:
            out.append(r[j])
            continue
        x = Fraction(rest, step)
        p = ext[j:j + 6]  # r[j-2] .. r[j+3]
        a = [p[2],
             (2 * p[0] - 16 * p[1] + 16 * p[3] - 2 * p[4]) / 24,
             (-p[0] + 16 * p[1] - 30 * p[2] + 16 * p[3] - p[4]) / 24,
             (-9 * p[0] + 39 * p[1] - 70 * p[2] + 66 * p[3] - 33 * p[4] + 7 * p[5]) / 24,
             (13 * p[0] - 64 * p[1] + 126 * p[2] - 124 * p[3] + 61 * p[4] - 12 * p[5]) / 24,
             (-5 * p[0] + 25 * p[1] - 50 * p[2] + 50 * p[3] - 25 * p[4] + 5 * p[5]) / 24]
        out.append(sum(c * x ** k for k, c in enumerate(a)))
    return out


def main():
    cmf = read_cmf()
    grid = list(range(360, 831))
    wavelengths, samples = read_tcs()
    step = wavelengths[1] - wavelengths[0]
    sums = [sum(cmf[nm][c] for nm in grid) for c in range(3)]
    for name, values in samples:
        beta = sprague(values, step, wavelengths[0], grid)
        xyz = [100 * sum(b * cmf[nm][c] for b, nm in zip(beta, grid)) / sums[c] for c in range(3)]
        total = sum(xyz)
        x, y = xyz[0] / total, xyz[1] / total
        print(f'{{"{name}", {float(xyz[0]):.15g}, {float(xyz[1]):.15g}, {float(xyz[2]):.15g}, '
              f'{float(x):.15g}, {float(y):.15g}}},')


if __name__ == "__main__":
    main()
