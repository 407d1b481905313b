#!/usr/bin/python3
"""Reference dominant wavelengths and purities against other white points and observers.

Written apart from the program's C++ code, to check it: exact rational arithmetic
(fractions.Fraction) on the decimal texts of the locus tables and the white points
(colorimetry/data/), for the colours listed below as decimal X, Y, Z. For each colour F and
white W the ray from W through F is met with every segment of the closed boundary (locus 380..780
nm, 1 nm, closed by the purple line); the nearest meeting point R gives

    lambda = 380 + i + t  on segment i (for a purple: minus lambda of the opposite hit),
    pe = |F - W| / |R - W|,   pc = pe * y(R) / y(F).

Printed: C++ table rows, each value rounded to 15 significant digits.
Run: python3 tests/colorimetry/data/white_point_reference.py  (from the repository's top folder)
"""

from fractions import Fraction
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
DATA = ROOT / "colorimetry" / "data"
WHITES = {("D65", 2): ("0.31272687", "0.32902321"), ("D65", 10): ("0.31382365", "0.33099899"),
          ("D50", 2): ("0.34568422", "0.35850403"), ("D50", 10): ("0.34774768", "0.35953602")}


def locus(observer):
    name = "cie1931_2deg_xy_1nm.csv" if observer == 2 else "cie1964_10deg_xy_1nm.csv"
    rows = [r.split(",") for r in (DATA / name).read_text().split("\n")[1:] if r]
    return [(Fraction(x), Fraction(y)) for _, x, y in rows]


def hit(points, w, d):
    """Nearest (r, i, t) where the ray w + r d meets segment i (i = 400: the purple line)."""
    best = None
    n = len(points)
    for i in range(n):
        p, q = points[i], points[(i + 1) % n]
        dx, dy = q[0] - p[0], q[1] - p[1]
        den = d[0] * dy - d[1] * dx
        if den == 0:
            continue
        ex, ey = p[0] - w[0], p[1] - w[1]
        r = (dy * ex - dx * ey) / den
        t = (ex * d[1] - ey * d[0]) / den
        if r > 0 and 0 <= t <= 1 and (best is None or r < best[0]):
            best = (r, i, t)
    return best


def characterise(points, w, X, Y, Z):
    s = X + Y + Z
    x, y = X / s, Y / s
    d = (x - w[0], y - w[1])
    r, i, t = hit(points, w, d)
    rx, ry = w[0] + r * d[0], w[1] + r * d[1]
    pe = 1 / r  # d is F - W itself, so |F - W| / |R - W| = 1 / r
    pc = pe * ry / y
    if i == len(points) - 1:
        _, j, u = hit(points, w, (-d[0], -d[1]))
        lam = -(380 + j + u)
    else:
        lam = 380 + i + t
    return lam, pe, pc


# Colours as decimal texts (X, Y, Z): object colours of many hues, purples, colours near the
# purple line's ends (violet and red), a near-white colour, and colours near each white.
COLOURS = [
    ("41.24", "21.26", "1.93"),      # red
    ("35.76", "71.52", "11.92"),     # green
    ("18.05", "7.22", "95.05"),      # blue
    ("40", "20", "60"),              # purple
    ("30", "12", "50"),              # purple
    ("55.0609", "84.1342", "8.3757"),
    ("18.10", "19.05", "20.74"),     # a grey measured under D65
    ("20", "10", "0.5"),             # red, near the red end of the purple line
    ("12", "5", "4"),                # purple near the red end
    ("8", "1", "40"),                # violet, near the violet end
    ("9", "1.2", "38"),              # purple near the violet end
    ("30.1", "32.0", "34.9"),        # near white
    ("96.4", "100", "82.4"),         # near D50
    ("95.0", "100", "108.9"),        # near D65
]


def sig(value):
    return format(float(value), ".15g")


def main():
    for (name, observer), (wx, wy) in WHITES.items():
        points = locus(observer)
        w = (Fraction(wx), Fraction(wy))
        for X, Y, Z in COLOURS:
            lam, pe, pc = characterise(points, w, Fraction(X), Fraction(Y), Fraction(Z))
            print(f'    {{"{name}", {observer}, {X}, {Y}, {Z}, {sig(lam)}, {sig(pe)}, {sig(pc)}}},')


if __name__ == "__main__":
    main()
