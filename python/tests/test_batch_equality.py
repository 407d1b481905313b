"""characterise(raw=True) bit for bit against xyzwsv-cli batch on a few thousand colours, for
the default and other white points and observers, sensor_xyz + characterise(sensor=) against
batch --sensor, and spectrum_to_xyz against xyzwsv-cli spectrum, under every illuminant."""

import csv
import io
import math

import numpy as np
import pytest

import xyzwsv

from conftest import PROJECT
from xyzwsv._tables import CLI_MESSAGES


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
    assert_rows_equal(out, XYZ, xyzwsv.characterise(XYZ, raw=True))


# Other references than E with 2 degrees, each as the command line names it.
REFERENCES = [
    ("D65", 10, "D65"),
    ("A", 2, "A"),
    ("C", 10, "C"),
    ("D50", 2, "D50"),
    ("E", 10, "E"),
    ((0.3, 0.32), 2, "0.3,0.32"),
]


def whites_of(x, y):
    """The achromatic colours of a white point (x, y) at several luminances, and colours a
    hair's breadth away from it: where the achromatic radius decides."""
    rows = []
    for Y in (0.5, 20.0, 100.0):
        for dx in (0.0, 5e-9, 2e-8, 1e-6):
            rows.append([(x + dx) / y * Y, Y, (1 - x - dx - y) / y * Y])
    return np.array(rows)


@pytest.mark.parametrize("white, observer, option", REFERENCES,
                         ids=[option + f"/{observer}" for _, observer, option in REFERENCES])
def test_characterise_against_a_reference_equals_batch_bit_for_bit(cli, tmp_path, white,
                                                                   observer, option):
    x, y = xyzwsv.WHITE_POINTS[white][observer] if isinstance(white, str) else white
    XYZ = np.concatenate([colours(), whites_of(x, y)])
    source = tmp_path / "colours.csv"
    source.write_text("X,Y,Z\n" + "".join(f"{X!r},{Y!r},{Z!r}\n" for X, Y, Z in XYZ.tolist()))
    status, out, err = cli("batch", "--white", option, "--observer", str(observer), str(source))
    assert status == 0, err
    r = xyzwsv.characterise(XYZ, raw=True, white=white, observer=observer)
    assert np.isnan(r["alpha"]).all() and not r["fu"].any()
    assert (r["message"] == xyzwsv.Message.ACHROMATIC).sum() >= 3  # the white itself
    assert_rows_equal(out, XYZ, r)


def assert_rows_equal(out, XYZ, r, skip=()):
    """The CSV rows of the command line (X, Y, Z first, then the results) against XYZ and
    the raw results r, bit for bit; the results named in skip are left out."""
    rows = list(csv.reader(io.StringIO(out)))
    header, rows = rows[0], rows[1:]
    assert header[:3] == ["X", "Y", "Z"]
    assert len(rows) == len(XYZ)
    column = {name: header.index(name) for name in header}
    # Every result the package shares with the command line, found by name in its header.
    shared = [name for name in xyzwsv.RESULT_FIELDS if name in column and name not in skip]
    assert set(shared) >= {"ok", "x", "y", "lambda", "purple", "edgeX", "edgeY", "yS", "yV",
                           "W", "S", "V", "pe", "pc", "alpha", "fu", "message"} - set(skip)

    # The command line writes the messages in German, Python in English: the same codes.
    texts = np.array(CLI_MESSAGES, dtype=object)[r["message"]]
    missing = np.isnan(XYZ).any(axis=1)
    mismatches = []
    for i, row in enumerate(rows):
        for k, name in enumerate("XYZ"):
            if row[k] and bits(float(row[k])) != bits(XYZ[i, k]):
                mismatches.append((i, name, row[k], XYZ[i, k]))
        if missing[i]:
            # The package reports a NaN component as a missing value; the command line may
            # compute it or refuse the line (then its numbers are empty).
            if texts[i] != CLI_MESSAGES[xyzwsv.Message.MISSING_VALUE] or r["ok"][i]:
                mismatches.append((i, "missing value", texts[i], r["ok"][i]))
        elif not row[column["x"]]:
            # A line the command line's reading refused: no numbers to compare.
            if r["ok"][i]:
                mismatches.append((i, "refused line", row[column["message"]], r["ok"][i]))
            continue
        elif "message" not in skip and row[column["message"]] != texts[i]:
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


@pytest.mark.parametrize("sensor", sorted(xyzwsv.SENSORS))
def test_sensor_route_equals_batch_sensor_bit_for_bit(cli, tmp_path, sensor):
    bands = xyzwsv.SENSORS[sensor]
    rng = np.random.default_rng(len(bands))
    rrs = np.concatenate([
        rng.uniform(0, 0.05, size=(400, len(bands))),
        # Clear water: blue bands high, red ones low; turbid water: the other way round.
        np.linspace(0.02, 0.001, len(bands)) * rng.uniform(0.5, 1.5, size=(50, 1)),
        np.linspace(0.001, 0.03, len(bands)) * rng.uniform(0.5, 1.5, size=(50, 1)),
        np.full((1, len(bands)), 0.01), np.zeros((1, len(bands))),
    ])
    source = tmp_path / "rrs.csv"
    header = ",".join(f"Rrs_{nm:g}" for nm in bands)
    source.write_text(header + "\n" + "".join(",".join(map(repr, row)) + "\n"
                                              for row in rrs.tolist()))
    status, out, err = cli("batch", "--sensor", sensor, str(source))
    assert status == 0, err
    XYZ = xyzwsv.sensor_xyz(rrs, sensor)
    r = xyzwsv.characterise(XYZ, raw=True, sensor=sensor)
    assert len(set(r["fu"].tolist())) > 3  # several classes, not one hue
    assert_rows_equal(out, XYZ, r)


def read_cgats_spectra(path):
    """Names, wavelengths and values of a CGATS file of SPEC_nnn fields (Python's float()
    reads each number correctly rounded, as the command line does)."""
    lines = path.read_text(encoding="utf-8").splitlines()
    fields = lines[lines.index("BEGIN_DATA_FORMAT") + 1].split()
    first, last = lines.index("BEGIN_DATA"), lines.index("END_DATA")
    rows = [line.split() for line in lines[first + 1:last] if line.strip()]
    nm = np.array([float(f[5:]) for f in fields[1:]])
    return [row[0] for row in rows], nm, np.array([[float(v) for v in row[1:]] for row in rows])


SPECTRUM_RUNS = [  # kind, observer, illuminant
    ("reflectance", 2, "E"), ("emission", 2, "E"), ("emission", 10, "E"),
    ("reflectance", 10, "D65"), ("reflectance", 2, "A"), ("reflectance", 2, "C"),
    ("reflectance", 10, "C"), ("reflectance", 10, "D50"), ("reflectance", 10, "E"),
]


@pytest.mark.parametrize("kind, observer, illuminant", SPECTRUM_RUNS)
def test_spectrum_to_xyz_equals_spectrum_command_bit_for_bit(cli, kind, observer, illuminant):
    path = PROJECT / "tests" / "cli" / "data" / "CIE-TCS.sp"
    names, nm, values = read_cgats_spectra(path)
    assert len(names) == 15 and len(nm) == 95
    options = ["--emission"] if kind == "emission" else []
    if observer != 2:
        options += ["--observer", str(observer)]
    if illuminant != "E":
        options += ["--illuminant", illuminant]
    status, out, err = cli("spectrum", *options, str(path))
    assert status == 0, err
    rows = list(csv.reader(io.StringIO(out)))
    assert [row[0] for row in rows[1:]] == names
    XYZ = xyzwsv.spectrum_to_xyz(nm, values, kind, observer=observer, illuminant=illuminant)
    # The command line characterises against the perfect reflector's white (a light source:
    # E's) with the observer of the sums.
    white = xyzwsv.illuminant_white(illuminant, observer)
    # Without the name column the rows are batch rows. A light source's W, S, V, yS and yV
    # describe no object colour (nan there) and it has no Forel-Ule class; its message says so.
    table = io.StringIO()
    csv.writer(table, lineterminator="\n").writerows(row[1:] for row in rows)
    r = xyzwsv.characterise(XYZ, raw=True, white=white, observer=observer,
                            light_source=kind == "emission")
    assert_rows_equal(table.getvalue(), XYZ, r)
