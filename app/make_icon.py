#!/usr/bin/env python3
"""Writes the program's icon: the CIE 1931 chromaticity diagram, the spectral locus closed by
the purple line and filled with the colours of its chromaticities, with the white point E
marked. One 48 x 48 image, 32 bits per pixel (straight alpha), in an .ico file.

Usage: make_icon.py LOCUS_CSV OUTPUT_ICO   (the CSV rows are nm,x,y). Deterministic."""
import struct
import sys

SIZE = 48
SAMPLES = 4  # per pixel and axis, for smooth edges
MARGIN = 2.0


def read_locus(path):
    points = []
    with open(path, encoding="ascii") as f:
        next(f)
        for line in f:
            line = line.strip()
            if line:
                _, x, y = line.split(",")
                points.append((float(x), float(y)))
    return points


def srgb_of_chromaticity(x, y):
    """The brightest sRGB colour of chromaticity x, y: XYZ at Y = 1, linear sRGB, negative
    parts clipped, scaled to a largest component of 1, then gamma-encoded."""
    X, Y, Z = x / y, 1.0, (1.0 - x - y) / y
    rgb = (3.2406 * X - 1.5372 * Y - 0.4986 * Z,
           -0.9689 * X + 1.8758 * Y + 0.0415 * Z,
           0.0557 * X - 0.2040 * Y + 1.0570 * Z)
    rgb = [max(c, 0.0) for c in rgb]
    peak = max(rgb) or 1.0
    out = []
    for c in rgb:
        c /= peak
        c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
        out.append(c)
    return out


def render(locus):
    span = max(max(y for _, y in locus), max(x for x, _ in locus))
    scale = (SIZE - 2 * MARGIN) / span
    width = max(x for x, _ in locus) * scale
    left = (SIZE - width) / 2

    def to_chromaticity(px, py):
        return (px - left) / scale, (SIZE - MARGIN - py) / scale

    polygon = [(left + x * scale, SIZE - MARGIN - y * scale) for x, y in locus]
    edges = list(zip(polygon, polygon[1:] + polygon[:1]))  # last edge: the purple line

    pixels = []  # rows top to bottom of (r, g, b, a) in 0..1
    step = 1.0 / SAMPLES
    for row in range(SIZE):
        sums = [[0.0, 0.0, 0.0, 0] for _ in range(SIZE)]
        for sy in range(SAMPLES):
            py = row + (sy + 0.5) * step
            crossings = sorted(x0 + (py - y0) * (x1 - x0) / (y1 - y0)
                               for (x0, y0), (x1, y1) in edges if (y0 <= py) != (y1 <= py))
            for col in range(SIZE):
                for sx in range(SAMPLES):
                    px = col + (sx + 0.5) * step
                    if sum(1 for c in crossings if c < px) % 2 == 1:
                        r, g, b = srgb_of_chromaticity(*to_chromaticity(px, py))
                        cell = sums[col]
                        cell[0] += r
                        cell[1] += g
                        cell[2] += b
                        cell[3] += 1
        pixels.append([(s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3] / SAMPLES**2)
                       if s[3] else (0.0, 0.0, 0.0, 0.0) for s in sums])

    # White point E (x = y = 1/3): a dark dot of 2 x 2 pixels.
    ex = left + scale / 3
    ey = SIZE - MARGIN - scale / 3
    for row in (int(ey) - 1, int(ey)):
        for col in (int(ex) - 1, int(ex)):
            pixels[row][col] = (0.1, 0.1, 0.1, 1.0)
    return pixels


def ico_bytes(pixels):
    def byte(v):
        return max(0, min(255, int(round(v * 255))))

    xor = bytearray()
    mask = bytearray()
    mask_stride = ((SIZE + 31) // 32) * 4
    for row in reversed(pixels):  # bottom-up
        bits = bytearray(mask_stride)
        for col, (r, g, b, a) in enumerate(row):
            alpha = byte(a)
            xor += bytes((byte(b), byte(g), byte(r), alpha))
            if alpha == 0:
                bits[col // 8] |= 0x80 >> (col % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    locus_csv, output = sys.argv[1], sys.argv[2]
    data = ico_bytes(render(read_locus(locus_csv)))
    with open(output, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
