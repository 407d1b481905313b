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


# Inputs the readers cannot take: the English message of read_table / read_spectrum, and the
# command line's German message for the same file, with the same facts (line, field, quoted
# text, counts). (reader, file content, keyword arguments, English, command, German)
BAD_INPUTS = [
    ("table", "X,Y,Z\n1,2,3\n1,2\n", {},
     "line 3: 2 fields, expected 3 (X, Y, Z).",
     ["batch"], "Zeile 3: 2 Felder, erwartet 3 (X, Y, Z)."),
    ("table", "name;X [-];Y [-];Z [-]\nA;1;2 kg;3\n", {},
     "line 2: field 3 (Y [-]) is not a number: \u201c2 kg\u201d",
     ["batch"], "Zeile 2: Feld 3 (Y [-]) ist keine Zahl: \u201e2 kg\u201c"),
    ("table", "name,X,Y,Z\nA,1,,3,4\n", {},
     "line 2: 5 fields, expected 4 as the header (X, Y, Z).",
     ["batch"], "Zeile 2: 5 Felder, erwartet 4 wie die Kopfzeile (X, Y, Z)."),
    ("table", "1\t2\t3\n1\t\"\"\n", {},
     "line 2: 2 fields, expected 3, separated by tab (decimal comma allowed) (X, Y, Z).",
     ["batch"],
     "Zeile 2: 2 Felder, erwartet 3, getrennt durch Tabulator (Dezimalkomma erlaubt) (X, Y, Z)."),
    ("table", "1,2,3\n \n", {}, "line 2: empty, expected X, Y, Z.",
     ["batch"], "Zeile 2: leer, erwartet X, Y, Z."),
    ("table", "0.01,0.008,0.002\n0.01\n", {"sensor": "MSI_10m"},
     "line 2: 1 field, expected 3 (the reflectances of the bands 490, 560, 665 nm of MSI_10m).",
     ["batch", "--sensor", "MSI_10m"],
     "Zeile 2: 1 Feld, erwartet 3 (die Reflexionsgrade der B\u00e4nder 490, 560, 665 nm von "
     "MSI_10m)."),
    ("table", "id,X,Y,Z\na,1,2,3\n", {"keep": ["depth"]},
     "keep: \u201cdepth\u201d is no other column of the header (it has \u201cid\u201d).",
     ["batch", "--keep", "depth"],
     "--keep: \u201edepth\u201c ist keine weitere Spalte der Kopfzeile (sie hat \u201eid\u201c)."),
    ("table", "Rrs_490,Rrs_665,Rrs_560\n0.01,0.002,0.008\n", {"sensor": "MSI_10m"},
     "line 1: column 2 \u201cRrs_665\u201d names 665 nm, expected band 2 of MSI_10m (560 nm) in "
     "this place: the bands stand in another order. The input is not read.",
     ["batch", "--sensor", "MSI_10m"],
     "Zeile 1: Spalte 2 \u201eRrs_665\u201c nennt 665 nm, an dieser Stelle erwartet Band 2 von "
     "MSI_10m (560 nm): die B\u00e4nder stehen in anderer Reihenfolge. Die Eingabe wird nicht "
     "gelesen."),
    ("table", b"\xff\xfe" + "X,Y,Z\n1,2,3\n".encode("utf-16-le"), {},
     "The input is UTF-16 encoded (byte order mark at its start); please save it as UTF-8.",
     ["batch"],
     "Die Eingabe ist UTF-16-kodiert (Byte-Order-Mark am Anfang); bitte als UTF-8 speichern."),
    ("spectrum", "nm,A\n380,0.1\n390,x\n400,0.3\n", {},
     "A: line 3: field 2 is not a number: \u201cx\u201d",
     ["spectrum"], "Zeile 3: Feld 2 ist keine Zahl: \u201ex\u201c"),
    ("spectrum", "nm,A\n380,0.1\n390,0.2,0.3\n", {},
     "line 3: 3 fields, expected 2.",
     ["spectrum"], "Zeile 3: 3 Felder, erwartet 2."),
    ("spectrum", "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPEC_380 SPEC_390 SPEC_400\n"
     "END_DATA_FORMAT\nBEGIN_DATA\n1 0.1 0.2 0.3\n", {},
     "BEGIN_DATA without END_DATA.", ["spectrum"], "BEGIN_DATA ohne END_DATA."),
    ("spectrum", "CGATS.17\nNUMBER_OF_SETS many\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPEC_380\n"
     "END_DATA_FORMAT\nBEGIN_DATA\n1 0.1\nEND_DATA\n", {},
     "line 2: NUMBER_OF_SETS gives no count: \u201cmany\u201d",
     ["spectrum"], "Zeile 2: NUMBER_OF_SETS nennt keine Anzahl: \u201emany\u201c"),
    ("spectrum", "Device: A\n380 0.1\n390 0.2\n", {},
     "No table recognised: looked for lines of a wavelength in nm and a value for each spectrum",
     ["spectrum"],
     "Keine Tabelle erkannt: gesucht wurden Zeilen mit einer Wellenl\u00e4nge in nm und je "
     "Spektrum einem Wert"),
]


@pytest.mark.parametrize("reader, content, kwargs, english, command, german", BAD_INPUTS,
                         ids=[f"{case[0]}-{n}" for n, case in enumerate(BAD_INPUTS)])
def test_malformed_and_refused_files_name_line_and_cause_in_english(
        cli, tmp_path, reader, content, kwargs, english, command, german):
    path = tmp_path / "t.csv"
    if isinstance(content, bytes):
        path.write_bytes(content)
    else:
        path.write_text(content, encoding="utf-8")
    read = xyzwsv.read_table if reader == "table" else xyzwsv.read_spectrum
    with pytest.raises(ValueError) as raised:
        read(path, **kwargs)
    assert english in str(raised.value)
    status, out, err = cli(*command, str(path))
    assert status == 1
    assert german in err


def test_wrong_arguments_of_the_readers():
    with pytest.raises(ValueError, match="'tab', 'comma' or 'semicolon'"):
        xyzwsv.read_table(FIXTURES / "swatches.csv", separator="space")
    assert xyzwsv.read_table(FIXTURES / "swatches.csv", keep="none").columns == {}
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
