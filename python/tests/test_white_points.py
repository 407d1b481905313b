"""Any white point and observer: the engine's named white points, one reference for every way
in (arrays, tables, rasters, reports, spectra), results that say what they were measured
against, and clear errors for references that cannot be."""

import pickle

import numpy as np
import pytest

import xyzwsv
from xyzwsv import WHITE_POINTS, Message

COLOURS = np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60], [30, 10, 2], [50, 50, 50],
                    [-1, 5, 5], [np.nan, 1, 1], [0, 100, 0], [95.047, 100, 108.883]])
NM5 = np.arange(380.0, 781.0, 5.0)
OTHER_REFERENCES = [("D65", 10), ("A", 2), ("E", 10), ((0.3, 0.32), 2)]


def xyz_of(x, y, Y=100.0):
    return np.array([x / y * Y, Y, (1 - x - y) / y * Y])


def assert_same_bits(a, b):
    assert a.keys() == b.keys()
    for name in a:
        assert a[name].tobytes() == b[name].tobytes(), name


@pytest.mark.parametrize("name", list(WHITE_POINTS))
@pytest.mark.parametrize("observer", xyzwsv.OBSERVERS)
def test_a_named_white_is_achromatic_against_itself(name, observer):
    white = xyz_of(*WHITE_POINTS[name][observer])
    own = xyzwsv.characterise(white, white=name, observer=observer)
    assert own["message"] == Message.ACHROMATIC and own["W"] == 1
    if name != "E":  # seen from E, the same colour has a hue
        assert np.isfinite(xyzwsv.characterise(white, observer=observer)["lambda"])


def test_the_default_reference_in_any_spelling_gives_the_same_bits():
    default = xyzwsv.characterise(COLOURS, raw=True)
    for white in ("E", (1 / 3, 1 / 3), np.array([1 / 3, 1 / 3])):
        assert_same_bits(xyzwsv.characterise(COLOURS, raw=True, white=white, observer=2),
                         default)


@pytest.mark.parametrize("white, observer", OTHER_REFERENCES)
def test_hue_angle_and_class_exist_only_around_e_with_two_degrees(white, observer):
    for raw in (False, True):
        r = xyzwsv.characterise(COLOURS, raw=raw, white=white, observer=observer)
        assert np.isnan(r["alpha"]).all() and not r["fu"].any()
    # Everything else is computed: the chromatic colours have a wavelength and W + S + V = 1.
    chromatic = r["ok"] & (r["message"] != Message.ACHROMATIC)
    assert chromatic.sum() >= 4 and np.isfinite(r["lambda"][chromatic]).all()
    np.testing.assert_allclose((r["W"] + r["S"] + r["V"])[r["ok"]], 1, rtol=1e-12)


@pytest.mark.parametrize("white, observer", OTHER_REFERENCES)
def test_frames_and_rasters_give_the_bits_of_arrays_and_name_the_reference(white, observer):
    pd = pytest.importorskip("pandas")
    xr = pytest.importorskip("xarray")
    expected = xyzwsv.characterise(COLOURS, white=white, observer=observer)
    ref = xyzwsv._reference.colour_reference(white, observer)
    attrs = {"white_point": ref.white_text, "white_point_xy": (ref.white_x, ref.white_y),
             "observer": observer}

    frame = xyzwsv.characterise_frame(pd.DataFrame(COLOURS, columns=list("XYZ")), white=white,
                                      observer=observer)
    assert frame.attrs == attrs
    da = xr.DataArray(COLOURS.T, dims=("band", "pixel"), attrs={"title": "scene"})
    eager = xyzwsv.characterise_xarray(da, white=white, observer=observer)
    lazy = da.chunk({"pixel": 3}).xyzwsv.characterise(white=white, observer=observer)
    # The graph is pickled as a distributed scheduler sends it to its worker processes.
    lazy = pickle.loads(pickle.dumps(lazy)).compute()
    for ds in (eager, lazy):
        assert ds.attrs == {"title": "scene", **attrs}
    for name, column in xyzwsv.COLUMN_NAMES.items():
        values = expected[name]
        if name == "message":
            assert frame[column].tolist() == xyzwsv.message_texts(values).tolist()
        else:
            assert frame[column].to_numpy().tobytes() == values.tobytes(), name
        for ds in (eager, lazy):
            assert ds[column].values.tobytes() == values.tobytes(), name


def test_results_of_the_default_reference_carry_no_reference_attributes():
    pd = pytest.importorskip("pandas")
    xr = pytest.importorskip("xarray")
    frame = xyzwsv.characterise_frame(pd.DataFrame(COLOURS, columns=list("XYZ")), white="E")
    assert frame.attrs == {}
    ds = xyzwsv.characterise_xarray(xr.DataArray(COLOURS, dims=("pixel", "band")), observer=2)
    assert ds.attrs == {}


def test_a_reference_pickles_as_what_made_it():
    for white, observer in OTHER_REFERENCES:
        ref = xyzwsv._reference.colour_reference(white, observer)
        back = pickle.loads(pickle.dumps(ref))
        assert (back.white, back.observer, back.white_x, back.white_y) == \
               (ref.white, ref.observer, ref.white_x, ref.white_y)


@pytest.mark.parametrize("illuminant", xyzwsv.ILLUMINANTS)
@pytest.mark.parametrize("observer", xyzwsv.OBSERVERS)
def test_the_perfect_reflector_is_white_under_every_illuminant(illuminant, observer):
    xyz = xyzwsv.spectrum_to_xyz(NM5, np.ones(len(NM5)), observer=observer,
                                 illuminant=illuminant)
    assert xyz[1] == 100
    white = xyzwsv.illuminant_white(illuminant, observer)
    for reference in (white, illuminant):  # its exact point and the table's 8 decimals
        r = xyzwsv.characterise(xyz, white=reference, observer=observer)
        assert r["message"] == Message.ACHROMATIC, reference
    np.testing.assert_allclose(white, WHITE_POINTS[illuminant][observer], atol=5e-9)


def test_observer_and_illuminant_change_a_spectrum_s_sums():
    lines = np.eye(len(NM5))[[10, 30, 50]]  # 430, 530, 630 nm
    two = xyzwsv.spectrum_to_xyz(NM5, lines, "emission")
    ten = xyzwsv.spectrum_to_xyz(NM5, lines, "emission", observer=10)
    assert not np.array_equal(two, ten)
    grey = np.full(len(NM5), 0.5)
    assert not np.array_equal(xyzwsv.spectrum_to_xyz(NM5, grey, illuminant="A"),
                              xyzwsv.spectrum_to_xyz(NM5, grey, illuminant="D65"))


def _frame():
    import pandas as pd

    return pd.DataFrame(COLOURS, columns=list("XYZ"))


def _raster():
    import xarray as xr

    return xr.DataArray(COLOURS, dims=("pixel", "band"))


WRONG_REFERENCES = [
    ("unknown name", dict(white="D75"), ValueError, "E, A, C, D50, D65, or an"),
    ("names keep their case", dict(white="d65"), ValueError, "unknown white point 'd65'"),
    ("outside the diagram", dict(white=(0.8, 0.8)), ValueError, "inside the chromaticity"),
    ("on the purple line's side", dict(white=(0.3, 0.01), observer=10), ValueError,
     "10-degree observer"),
    ("not finite", dict(white=(0.3, np.nan)), ValueError, "finite"),
    ("one number", dict(white=(0.3,)), ValueError, "shape"),
    ("three numbers", dict(white=[0.3, 0.3, 0.3]), ValueError, "shape"),
    ("a number", dict(white=0.3), TypeError, "not float"),
    ("None", dict(white=None), TypeError, "not NoneType"),
    ("complex", dict(white=(0.3 + 1j, 0.3)), TypeError, "complex"),
    ("observer 4", dict(observer=4), ValueError, "2 .CIE 1931. or 10"),
    ("observer a text", dict(observer="10"), TypeError, "not str"),
    ("observer a float", dict(observer=10.0), TypeError, "not float"),
    ("observer a bool", dict(observer=True), TypeError, "not bool"),
    ("sensor with a white", dict(sensor="OLCI", white="D65"), ValueError, "sensor='OLCI'"),
    ("sensor with 10 degrees", dict(sensor="MSI_10m", observer=10), ValueError, "2-degree"),
]

CALLS = {
    "characterise": lambda **kw: xyzwsv.characterise(COLOURS, **kw),
    "characterise_frame": lambda **kw: xyzwsv.characterise_frame(_frame(), **kw),
    "characterise_xarray": lambda **kw: xyzwsv.characterise_xarray(_raster(), **kw),
    "report": lambda **kw: xyzwsv.report(40, 20, 60, **kw),
}


@pytest.mark.parametrize("call, arguments, error, match", [
    pytest.param(call, *case[1:], id=f"{call}-{case[0]}")
    for call in CALLS for case in WRONG_REFERENCES
    if not (call == "report" and "sensor" in case[1])])  # report() has no sensor
def test_references_that_cannot_be_are_refused_by_every_call(call, arguments, error, match):
    pytest.importorskip({"characterise_frame": "pandas",
                         "characterise_xarray": "xarray"}.get(call, "numpy"))
    with pytest.raises(error, match=match):
        CALLS[call](**arguments)


@pytest.mark.parametrize("arguments, error, match", [
    (dict(kind="emission", illuminant="D65"), ValueError, "its own illuminant"),
    (dict(illuminant="F2"), ValueError, "the illuminants are E, A, C, D50, D65"),
    (dict(illuminant=65), TypeError, "not int"),
    (dict(observer=4), ValueError, "2 .CIE 1931. or 10"),
])
def test_spectrum_to_xyz_refuses_what_the_command_line_refuses(arguments, error, match):
    with pytest.raises(error, match=match):
        xyzwsv.spectrum_to_xyz(NM5, np.ones(len(NM5)), **arguments)
    if "kind" not in arguments:
        with pytest.raises(error, match=match):
            xyzwsv.illuminant_white(arguments.get("illuminant", "E"),
                                    arguments.get("observer", 2))
