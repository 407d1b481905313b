"""characterise(raw=True) bit for bit against xyzwsv-cli batch on a few thousand colours."""

import csv
import io
import math

import numpy as np

import xyzwsv


def colours():
    rng = np.random.default_rng(20261216)
    parts = [
        rng.uniform(0, 120, size=(3000, 3)),                 # ordinary colours
        rng.uniform(0, 1, size=(500, 3)) ** 8 * 100,          # near the boundary and black
        np.repeat(rng.uniform(0, 150, size=(100, 1)), 3, 1),  # achromatic
        np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60], [30, 10, 2], [0, 100, 0],
                  [73.469, 26.531, 0], [-0.0, 5, 5], [0, 0, 0], [-1, 5, 5], [10, 0, 10],
                  [1e308, 1e308, 1e308], [1e-300, 2e-300, 3e-300], [5e-324, 0, 0],
                  [0, 5e-324, 1], [0, 1.7976931348623157e308, 0]]),
        # (nan and inf are no numbers to the batch's strict reading: not compared here.)
    ]
    # Chromaticities of whole wavelengths and of the purple line, at several distances.
    nm = np.arange(380, 781, 5, dtype=float)
    xy = xyzwsv.wavelength_chromaticity(np.concatenate([nm, -nm[(nm > 494) & (nm < 569)]]))
    for t in (0.25, 1.0):
        x = 1 / 3 + t * (xy[:, 0] - 1 / 3)
        y = 1 / 3 + t * (xy[:, 1] - 1 / 3)
        parts.append(np.stack([x * (20 / y), np.full_like(x, 20.0), (1 - x - y) * (20 / y)], 1))
    return np.concatenate(parts)


def bits(value):
    return "nan" if math.isnan(value) else value.hex()


def test_characterise_equals_batch_bit_for_bit(cli, tmp_path):
    XYZ = colours()
    assert len(XYZ) > 3000
    source = tmp_path / "colours.csv"
    source.write_text("X,Y,Z\n" + "".join(f"{X!r},{Y!r},{Z!r}\n" for X, Y, Z in XYZ.tolist()))
    status, out, err = cli("batch", str(source))
    assert status == 0, err

    rows = list(csv.reader(io.StringIO(out)))
    header, rows = rows[0], rows[1:]
    assert header[:3] == ["X", "Y", "Z"]
    assert len(rows) == len(XYZ)
    column = {name: header.index(name) for name in header}
    # Every result the package shares with the command line, found by name in its header.
    shared = [name for name in xyzwsv.RESULT_FIELDS if name in column]
    assert set(shared) >= {"ok", "x", "y", "lambda", "purple", "edgeX", "edgeY", "yS", "yV",
                           "W", "S", "V", "pe", "pc", "message"}

    r = xyzwsv.characterise(XYZ, raw=True)
    texts = xyzwsv.message_texts(r["message"])
    missing = np.isnan(XYZ).any(axis=1)
    mismatches = []
    for i, row in enumerate(rows):
        for k, name in enumerate("XYZ"):
            if row[k] and bits(float(row[k])) != bits(XYZ[i, k]):
                mismatches.append((i, name, row[k], XYZ[i, k]))
        if missing[i]:
            # The package reports a NaN component as a missing value; the command line may
            # compute it or refuse the line (then its numbers are empty).
            if texts[i] != xyzwsv.MESSAGES[xyzwsv.Message.MISSING_VALUE] or r["ok"][i]:
                mismatches.append((i, "missing value", texts[i], r["ok"][i]))
        elif not row[column["x"]]:
            # A line the command line's reading refused: no numbers to compare.
            if r["ok"][i]:
                mismatches.append((i, "refused line", row[column["message"]], r["ok"][i]))
            continue
        elif row[column["message"]] != texts[i]:
            mismatches.append((i, "message", row[column["message"]], texts[i]))
        for name in shared:
            text = row[column[name]]
            if name == "message" or (missing[i] and not text):
                continue
            if r[name].dtype == bool:
                if text != str(int(r[name][i])):
                    mismatches.append((i, name, text, r[name][i]))
            elif bits(float(text)) != bits(float(r[name][i])):
                mismatches.append((i, name, text, float(r[name][i])))
    assert mismatches == []
