#!/usr/bin/python3
"""Reference tristimulus values of the CIE test-colour samples in CIE-TCS.sp.

Written apart from the program's C++ code, to check it: exact rational arithmetic
(fractions.Fraction) on the decimal texts of the files, with Sprague's interpolation in the
CIE 167 form on the sample values themselves (not the program's form on differences), then

    X = 100 * sum(beta * xbar) / sum(xbar)   (and Y, Z likewise)

over the 1 nm grid 360..830 nm. Under an illuminant S (A, D65, D50 of the CIE's 1 nm table)
the CIE's rule with one constant instead, so that the perfect reflector has Y = 100:

    X = 100 * sum(beta * S * xbar) / sum(S * ybar)   (and Y, Z likewise)

with the 1931 (2 degree) or 1964 (10 degree) colour-matching functions. The printed values
are the exact results rounded to 15 significant digits; the program's double results must
agree to rounding.

Run: python3 tests/cli/data/tcs_reference.py [ILLUMINANT OBSERVER]
     (from the repository's top folder; no arguments: E and 2 degrees)
"""

import sys
from fractions import Fraction
from pathlib import Path

HERE = Path(__file__).resolve().parent
DATA = HERE.parents[2] / "colorimetry" / "data"
CMF = {"2": DATA / "cie1931_2deg_cmf_1nm.csv", "10": DATA / "cie1964_10deg_cmf_1nm.csv"}
ILLUMINANTS = DATA / "cie_illuminants_1nm.csv"


def read_cmf(observer="2"):
    rows = CMF[observer].read_text().split("\n")[1:]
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


def read_illuminant(name):
    lines = ILLUMINANTS.read_text().split("\n")
    column = lines[0].split(",").index(name)
    return {int(row.split(",")[0]): Fraction(row.split(",")[column]) for row in lines[1:] if row}


def main():
    illuminant, observer = (sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else ("E", "2")
    cmf = read_cmf(observer)
    grid = list(range(360, 831))
    wavelengths, samples = read_tcs()
    step = wavelengths[1] - wavelengths[0]
    if illuminant == "E":
        weights = {nm: cmf[nm] for nm in grid}
        sums = [sum(cmf[nm][c] for nm in grid) for c in range(3)]
    else:
        power = read_illuminant(illuminant)
        weights = {nm: [power[nm] * w for w in cmf[nm]] for nm in grid}
        sums = [sum(weights[nm][1] for nm in grid)] * 3
    for name, values in samples:
        beta = sprague(values, step, wavelengths[0], grid)
        xyz = [100 * sum(b * weights[nm][c] for b, nm in zip(beta, grid)) / sums[c]
               for c in range(3)]
        total = sum(xyz)
        x, y = xyz[0] / total, xyz[1] / total
        print(f'{{"{name}", {float(xyz[0]):.15g}, {float(xyz[1]):.15g}, {float(xyz[2]):.15g}, '
              f'{float(x):.15g}, {float(y):.15g}}},')


if __name__ == "__main__":
    main()
