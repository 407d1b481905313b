"""Users' own files through read_table / read_spectrum and through xyzwsv-cli batch /
spectrum: the same C++ reading, so the same numbers, bit for bit, for files written as
instruments and spreadsheets write them (tests/fixtures/files)."""

import csv
import io
import math

import numpy as np
import pytest

import xyzwsv

from conftest import PROJECT
from test_batch_equality import assert_rows_equal, bits

FIXTURES = PROJECT / "tests" / "fixtures" / "files"

TABLES = [
    ("spreadsheet_paste.tsv", None, []),
    ("swatches.csv", None, ["name"]),
    ("pixels_msi10m.csv", "MSI_10m", ["pixel_id", "lat", "lon"]),
    ("pixels_msi10m.tsv", "MSI_10m", ["pixel_id", "lat", "lon"]),
]


def without_columns(out, count, delimiter=","):
    """The command's CSV without its first `count` (carried) columns, and those columns."""
    rows = list(csv.reader(io.StringIO(out), delimiter=delimiter))
    rest = io.StringIO()
    csv.writer(rest, lineterminator="\n").writerows(row[count:] for row in rows)
    return rest.getvalue(), [row[:count] for row in rows]


@pytest.mark.parametrize("name, sensor, carried", TABLES, ids=[t[0] for t in TABLES])
def test_a_table_reads_as_the_command_reads_it(cli, name, sensor, carried):
    path = FIXTURES / name
    options = ["--sensor", sensor] if sensor else []
    status, out, err = cli("batch", *options, str(path))
    assert status == 0, err
    table = xyzwsv.read_table(path, sensor=sensor)
    assert list(table.columns) == carried
    if sensor:
        XYZ = xyzwsv.sensor_xyz(table.values, sensor)
        r = xyzwsv.characterise(XYZ, raw=True, sensor=sensor)
    else:
        XYZ = table.values
        r = xyzwsv.characterise(XYZ, raw=True)
    rest, columns = without_columns(out, len(carried))
    assert columns[0] == carried
    for k, column in enumerate(carried):
        assert [row[k] for row in columns[1:]] == table.columns[column]
    assert_rows_equal(rest, XYZ, r)


def test_masked_pixels_are_missing_values_in_both():
    table = xyzwsv.read_table(FIXTURES / "pixels_msi10m.csv", sensor="MSI_10m")
    assert table.lines.tolist() == [2, 3, 4, 5, 6]
    assert np.isnan(table.values[1]).all() and np.isnan(table.values[2, 2])
    r = xyzwsv.characterise(xyzwsv.sensor_xyz(table.values, "MSI_10m"), sensor="MSI_10m")
    assert r["ok"].tolist() == [True, False, False, True, True]
    assert r["message"][1] == xyzwsv.Message.MISSING_VALUE


def test_a_spectroradiometer_export_reads_as_the_command_reads_it(cli):
    path = FIXTURES / "spectroradiometer_0p5nm.txt"
    status, out, err = cli("spectrum", "--emission", str(path))
    assert status == 0, err
    spectra = xyzwsv.read_spectrum(path)
    assert spectra.skipped_lines == 8
    assert spectra.wavelengths[0] == 380 and spectra.wavelengths[1] == 380.5
    assert spectra.names == ["W/(sr m2 nm)"]
    XYZ = xyzwsv.spectrum_to_xyz(spectra.wavelengths, spectra.values, "emission")
    row = list(csv.reader(io.StringIO(out)))[1]
    assert row[0] == spectra.names[0]
    assert [bits(float(v)) for v in row[1:4]] == [bits(v) for v in XYZ[0]]


def test_german_csv_reads_back_in_a_german_spreadsheet_s_way(cli):
    path = FIXTURES / "swatches.csv"
    status, out, err = cli("batch", "--csv", "de", str(path))
    assert status == 0, err
    rows = list(csv.reader(io.StringIO(out), delimiter=";"))
    header, rows = rows[0], rows[1:]
    table = xyzwsv.read_table(path)
    r = xyzwsv.characterise(table.values, raw=True)
    for i, row in enumerate(rows):
        assert row[0] == table.columns["name"][i]
        for name in ("X", "Y", "Z", "x", "y", "lambda", "W", "S", "V", "pe", "pc"):
            text = row[header.index(name)]
            value = float(text.replace(",", "."))
            expected = table.values[i]["XYZ".index(name)] if name in "XYZ" else r[name][i]
            assert bits(value) == bits(expected), (name, text)


def test_malformed_and_refused_files_name_line_and_cause(tmp_path):
    path = tmp_path / "t.csv"
    path.write_text("X,Y,Z\n1,2,3\n1,2\n")
    with pytest.raises(ValueError, match="Zeile 3: 2 Felder, erwartet 3"):
        xyzwsv.read_table(path)
    with pytest.raises(ValueError, match="'tab', 'comma' or 'semicolon'"):
        xyzwsv.read_table(path, separator="space")
    path.write_text("id,X,Y,Z\na,1,2,3\n")
    with pytest.raises(ValueError, match="depth"):
        xyzwsv.read_table(path, keep=["depth"])
    assert xyzwsv.read_table(path, keep="none").columns == {}
    path.write_text("Rrs_490,Rrs_665,Rrs_560\n0.01,0.002,0.008\n")
    with pytest.raises(ValueError, match="anderer Reihenfolge"):
        xyzwsv.read_table(path, sensor="MSI_10m")
    path.write_text("Device: A\n380 0.1\n390 0.2\n")
    with pytest.raises(ValueError, match="Keine Tabelle erkannt"):
        xyzwsv.read_spectrum(path)
    with pytest.raises(TypeError):
        xyzwsv.read_table(5)


def test_a_carried_column_named_like_a_result_column_keeps_its_data_under_the_command_s_name(
        cli, tmp_path):
    """A sheet that carries an earlier evaluation's lambda and message, and a pixel extraction's
    x and y: the columns are kept, renamed as the command's header names them, so that the
    table and its results join without two columns of one name."""
    import pandas as pd

    cases = [
        ("lambda;message;name;X;Y;Z\n575;old;A;1;2;3\n", None,
         ["lambda_input", "message_input", "name"]),
        ("lambda,lambda_input,X,Y,Z\n575,9,1,2,3\n", None, ["lambda_input_2", "lambda_input"]),
        ("x,y,Rrs_490,Rrs_560,Rrs_665\n8,9,0.0081,0.0102,0.0023\n", "MSI_10m",
         ["x_input", "y_input"]),
    ]
    path = tmp_path / "t.csv"
    for text, sensor, names in cases:
        path.write_text(text)
        table = xyzwsv.read_table(path, sensor=sensor)
        assert list(table.columns) == names
        assert [v[0] for v in table.columns.values()] == text.split("\n")[1].replace(
            ";", ",").split(",")[:len(names)]
        status, out, err = cli("batch", *(["--sensor", sensor] if sensor else []), str(path))
        assert status == 0, err
        assert next(csv.reader(io.StringIO(out)))[:len(names)] == names
        XYZ = xyzwsv.sensor_xyz(table.values, sensor) if sensor else table.values
        r = pd.DataFrame({k: np.asarray(v) for k, v in
                          xyzwsv.characterise(XYZ, raw=True).items() if np.ndim(v) == 1})
        joined = pd.concat([pd.DataFrame(table.columns), r], axis=1)
        assert joined.columns.is_unique
