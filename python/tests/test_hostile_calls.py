"""No Python call crashes the interpreter: the compiled core checks every argument, report()
refuses what it cannot read with a clear TypeError or ValueError."""

import numpy as np
import pytest

import xyzwsv
from xyzwsv import _engine

FIELDS = xyzwsv.RESULT_FIELDS
DTYPES = {"real": np.float64, "flag": np.bool_, "message": np.uint8, "class": np.uint8}
KINDS = [kind for _, kind, *_ in _engine.fields()]


def columns(rows=2, skip=(), **changed):
    cols = [np.zeros(rows, dtype=DTYPES[kind]) for kind in KINDS]
    for name, value in changed.items():
        cols[FIELDS.index(name)] = value
    for name in skip:
        cols[FIELDS.index(name)] = None
    return cols


ROWS = np.ones((2, 3))
READ_ONLY = np.zeros(2)
READ_ONLY.flags.writeable = False

CHARACTERISE_ROWS = [
    ("first beyond the end", (ROWS, 2**63 - 1, columns(), 1, False), ValueError),
    ("first past the columns", (ROWS, 1, columns(), 1, False), ValueError),
    ("negative first", (ROWS, -1, columns(), 1, False), ValueError),
    ("first too large for C", (ROWS, 2**64, columns(), 1, False), TypeError),
    ("short column", (ROWS, 0, columns(x=np.zeros(1)), 1, False), ValueError),
    ("wrong dtype", (ROWS, 0, columns(x=np.zeros(2, np.float32)), 1, False), TypeError),
    ("flag as float", (ROWS, 0, columns(ok=np.zeros(2)), 1, False), TypeError),
    ("2-D column", (ROWS, 0, columns(x=np.zeros((2, 1))), 1, False), ValueError),
    ("strided column", (ROWS, 0, columns(x=np.zeros(4)[::2]), 1, False), ValueError),
    ("read-only column", (ROWS, 0, columns(x=READ_ONLY), 1, False), ValueError),
    ("list column", (ROWS, 0, columns(x=[0.0, 0.0]), 1, False), TypeError),
    ("too few columns", (ROWS, 0, columns()[:-1], 1, False), ValueError),
    ("columns not a sequence", (ROWS, 0, 5, 1, False), TypeError),
    ("input of int", (np.ones((2, 3), dtype=int), 0, columns(), 1, False), TypeError),
    ("input (2, 4)", (np.ones((2, 4)), 0, columns(), 1, False), ValueError),
    ("input 1-D", (np.ones(3), 0, columns(1), 1, False), ValueError),
    ("input a list", ([[1.0, 2.0, 3.0]], 0, columns(1), 1, False), TypeError),
    ("no threads", (ROWS, 0, columns(), 0, False), ValueError),
    ("threads too large for C", (ROWS, 0, columns(), 2**40, False), TypeError),
    ("unknown sensor", (ROWS, 0, columns(), 1, False, "MSI"), ValueError),
    ("sensor not a text", (ROWS, 0, columns(), 1, False, 3), TypeError),
    ("bands without a sensor", (np.ones((2, 4)), 0, columns(), 1, False, None, True), ValueError),
    ("bands fewer than the sensor's", (ROWS, 0, columns(), 1, False, "MSI_20m", True),
     ValueError),
    ("reference not a reference", (ROWS, 0, columns(), 1, False, None, False, "D65"), TypeError),
    ("sensor with another reference",
     (ROWS, 0, columns(), 1, False, "MSI_10m", False, _engine.ColourReference(10, "E")),
     ValueError),
]


@pytest.mark.parametrize("args, error", [c[1:] for c in CHARACTERISE_ROWS],
                         ids=[c[0] for c in CHARACTERISE_ROWS])
def test_characterise_rows_checks_its_arguments(args, error):
    with pytest.raises(error):
        _engine.characterise_rows(*args)


def test_characterise_rows_writes_only_the_rows_it_is_given():
    cols = columns(4, skip=("y",))
    _engine.characterise_rows(np.array([[40.0, 20, 60]]), 3, cols, 4, False)
    assert cols[FIELDS.index("x")].tolist() == [0, 0, 0, 1 / 3]
    assert cols[FIELDS.index("purple")].tolist() == [False, False, False, True]


LOOKUPS = [
    (_engine.wavelength_chromaticities, (np.ones(3), np.zeros(5)), ValueError),
    (_engine.wavelength_chromaticities, (np.ones(3), np.zeros(6, np.float32)), TypeError),
    (_engine.wavelength_chromaticities, (["a"], np.zeros(2)), TypeError),
    (_engine.full_colour_luminances, (np.ones(3), np.zeros(2)), ValueError),
    (_engine.full_colour_luminances, (np.ones(3), READ_ONLY), ValueError),
    (_engine.full_colour_luminances, (np.ones(3), None), TypeError),
    (_engine.report, ("1", "2"), TypeError),
    (_engine.report, ("\ud800", "1", "1"), TypeError),
    (_engine.report, (None, "1", "1"), TypeError),
    (_engine.sensor_xyz_rows, (np.ones((2, 3)), "MSI_20m", np.zeros(6), 1), ValueError),
    (_engine.sensor_xyz_rows, (np.ones((2, 4)), "MSI_20m", np.zeros(5), 1), ValueError),
    (_engine.sensor_xyz_rows, (np.ones((2, 4), int), "MSI_20m", np.zeros(6), 1), TypeError),
    (_engine.sensor_xyz_rows, (np.ones((2, 4)), "MSI_20m", np.zeros(6), 0), ValueError),
    (_engine.sensor_xyz_rows, (np.ones((2, 3)), "msi_10m", np.zeros(6), 1), ValueError),
    (_engine.spectrum_xyz_rows, (np.arange(400.0, 403), np.ones((2, 3)), False, np.zeros(5), 1),
     ValueError),
    (_engine.spectrum_xyz_rows, (np.arange(400.0, 403), np.ones((2, 4)), False, np.zeros(6), 1),
     ValueError),
    (_engine.spectrum_xyz_rows, (np.arange(400.0, 403), np.ones((2, 3), int), False,
                                 np.zeros(6), 1), TypeError),
    (_engine.spectrum_xyz_rows, (np.ones((1, 3)), np.ones((2, 3)), False, np.zeros(6), 1),
     ValueError),
    (_engine.spectrum_xyz_rows, (np.arange(400.0, 403), np.ones((2, 3)), False, np.zeros(6), 0),
     ValueError),
    (_engine.spectrum_xyz_rows, (np.arange(400.0, 403), np.ones((2, 3)), False, np.zeros(6), 1,
                                 4, "E"), ValueError),
    (_engine.spectrum_xyz_rows, (np.arange(400.0, 403), np.ones((2, 3)), False, np.zeros(6), 1,
                                 2, "F2"), ValueError),
    (_engine.spectrum_xyz_rows, (np.arange(400.0, 403), np.ones((2, 3)), True, np.zeros(6), 1,
                                 2, "A"), ValueError),
    (_engine.ColourReference, (2, "D75"), ValueError),
    (_engine.ColourReference, (3, "E"), ValueError),
    (_engine.ColourReference, (2, ("a", "b")), TypeError),
    (_engine.ColourReference, (2, (0.3,)), TypeError),
    (_engine.ColourReference, (2, (float("inf"), 0.3)), ValueError),
    (_engine.ColourReference, (10, (0.9, 0.05)), ValueError),
    (_engine.illuminant_white, ("F2", 2), ValueError),
    (_engine.illuminant_white, ("E", 4), ValueError),
]


@pytest.mark.parametrize("function, args, error", LOOKUPS)
def test_other_entry_points_check_their_arguments(function, args, error):
    with pytest.raises(error):
        function(*args)



@pytest.mark.parametrize("value, error, text", [
    ("\ud800", ValueError, "UTF-8"),
    ("55\udcff", ValueError, "UTF-8"),
    (10**400, ValueError, "too large for a double"),
    (-(2**1024), ValueError, "too large for a double"),
    (10**5000, ValueError, "too large for a double"),
], ids=["lone surrogate", "surrogate escape", "10**400", "-2**1024", "10**5000"])
def test_report_refuses_what_it_cannot_read(value, error, text):
    with pytest.raises(error, match=text):
        xyzwsv.report(value, 1, 1)


def test_report_reads_large_whole_numbers_that_a_double_holds():
    assert xyzwsv.report(2**1023, 1, 1) == xyzwsv.report(float(2**1023), 1, 1)
    assert xyzwsv.report(10**20 + 1, 5, 5) == xyzwsv.report("100000000000000000001", "5", "5")


def test_report_says_a_pandas_missing_value_is_missing():
    pd = pytest.importorskip("pandas")
    for missing in (pd.NA, pd.NaT):
        with pytest.raises(TypeError, match="missing value"):
            xyzwsv.report(1, missing, 1)
    # A missing value of a Float64 column read as a float is NaN: a failure row, no error.
    value = pd.array([None], dtype="Float64").to_numpy(dtype=float, na_value=np.nan)[0]
    assert xyzwsv.report(value, 1, 1)[0].startswith("X=NaN")
