"""Input that looks like data but is not what it seems: masked values, overflowing
reflectances, complex numbers, empty spectra, band labels in lower case; and Ctrl-C in the
middle of a long call."""

import subprocess
import sys
import textwrap
from fractions import Fraction

import numpy as np
import pytest

import xyzwsv
from xyzwsv import Message

NM5 = np.arange(380.0, 781.0, 5.0)
MSI20 = xyzwsv.SENSORS["MSI_20m"]


# ---- masked values are missing values -----------------------------------------------------

def masked_rows(width, dtype=np.float64):
    """Three rows; row 1 has one masked value that hides an ordinary number."""
    data = np.linspace(0.02, 0.01, width)[None].repeat(3, 0) * [[1], [2], [3]]
    if width == 3:
        data = np.array([[40.0, 20, 60], [30, 10, 2], [55.0609, 84.1342, 8.3757]])
    mask = np.zeros(data.shape, bool)
    mask[1, width // 2] = True
    return np.ma.masked_array(data.astype(dtype), mask=mask)


def sensor_route(a):
    return xyzwsv.characterise(xyzwsv.sensor_xyz(a, "MSI_20m"), sensor="MSI_20m")


def spectrum_route(a):
    return xyzwsv.characterise(xyzwsv.spectrum_to_xyz(NM5, a))


def dask_route(a, sensor=None):
    xr = pytest.importorskip("xarray")
    dsa = pytest.importorskip("dask.array")
    da = xr.DataArray(dsa.from_array(a, chunks=(2, -1)), dims=("pixel", "band"))
    ds = xyzwsv.characterise_xarray(da, sensor=sensor).compute()
    return {name: ds[xyzwsv.COLUMN_NAMES[name]].values for name in xyzwsv.RESULT_FIELDS}


MASKED_ROUTES = [
    ("characterise", 3, np.float64, xyzwsv.characterise),
    ("characterise int", 3, np.int64, xyzwsv.characterise),
    ("characterise float32", 3, np.float32, xyzwsv.characterise),
    ("sensor_xyz", len(MSI20), np.float64, sensor_route),
    ("spectrum_to_xyz", len(NM5), np.float64, spectrum_route),
    ("xarray on dask", 3, np.float64, dask_route),
    ("xarray on dask, sensor", len(MSI20), np.float64,
     lambda a: dask_route(a, sensor="MSI_20m")),
]


@pytest.mark.parametrize("width, dtype, route", [c[1:] for c in MASKED_ROUTES],
                         ids=[c[0] for c in MASKED_ROUTES])
def test_masked_values_are_missing_values(width, dtype, route):
    a = masked_rows(width, dtype)
    r = route(a)
    assert r["message"].tolist()[1] == Message.MISSING_VALUE
    assert r["ok"].tolist() == [True, False, True]
    # Exactly the results of the same rows with NaN where the mask is.
    filled = route(np.where(np.ma.getmaskarray(a), np.nan, a.data.astype(np.float64)))
    for name in xyzwsv.RESULT_FIELDS:
        assert r[name].tobytes() == filled[name].tobytes(), name


# ---- sums beyond the range of doubles -----------------------------------------------------

def huge_and_ordinary(width):
    """Row 0 of ordinary values, row 1 of 1e308 everywhere."""
    return np.stack([np.linspace(0.02, 0.01, width), np.full(width, 1e308)])


def xarray_sensor_route(a):
    xr = pytest.importorskip("xarray")
    ds = xyzwsv.characterise_xarray(xr.DataArray(a, dims=("pixel", "band")), sensor="OLCI")
    return {"message": ds["message"].values, "ok": ds["ok"].values}


OVERFLOW_ROUTES = [
    ("sensor_xyz", len(xyzwsv.SENSORS["OLCI"]),
     lambda a: xyzwsv.characterise(xyzwsv.sensor_xyz(a, "OLCI"), sensor="OLCI")),
    ("xarray, sensor", len(xyzwsv.SENSORS["OLCI"]), xarray_sensor_route),
    ("reflectance spectra", len(NM5),
     lambda a: xyzwsv.characterise(xyzwsv.spectrum_to_xyz(NM5, a))),
    ("emission spectra", len(NM5),
     lambda a: xyzwsv.characterise(xyzwsv.spectrum_to_xyz(NM5, a, kind="emission"))),
]


@pytest.mark.parametrize("width, route", [c[1:] for c in OVERFLOW_ROUTES],
                         ids=[c[0] for c in OVERFLOW_ROUTES])
def test_sums_that_overflow_are_not_computable_and_say_so(width, route):
    with pytest.warns(UserWarning, match="^1 .* beyond the range of doubles.*not computable"):
        r = route(huge_and_ordinary(width))
    assert r["message"].tolist()[1] == Message.NOT_COMPUTABLE
    assert r["ok"].tolist() == [True, False]


@pytest.mark.parametrize("kind", ["reflectance", "emission"])
def test_overflowing_spectra_give_infinite_tristimulus_values(kind):
    with pytest.warns(UserWarning, match="beyond the range of doubles"):
        xyz = xyzwsv.spectrum_to_xyz(NM5, huge_and_ordinary(len(NM5)), kind=kind)
    assert np.isfinite(xyz[0]).all() and np.isposinf(xyz[1]).all()


# ---- complex numbers are a TypeError everywhere -------------------------------------------

def frame(X):
    pd = pytest.importorskip("pandas")
    return pd.DataFrame({"X": X, "Y": [20.0, 10], "Z": [60.0, 2]})


def raster(dtype):
    xr = pytest.importorskip("xarray")
    return xr.DataArray(np.ones((3, 2), dtype=dtype), dims=("band", "pixel"))


COMPLEX_CALLS = [
    ("characterise", lambda: xyzwsv.characterise(np.ones(3, dtype=complex))),
    ("characterise, a list", lambda: xyzwsv.characterise([40, 20j, 60])),
    ("characterise, objects", lambda: xyzwsv.characterise(
        np.array([Fraction(40), 20j, 60], dtype=object))),
    ("frame, complex column", lambda: xyzwsv.characterise_frame(frame([40 + 1j, 30]))),
    ("frame, object column", lambda: xyzwsv.characterise_frame(
        frame(np.array([40 + 1j, 30], dtype=object)))),
    ("xarray", lambda: xyzwsv.characterise_xarray(raster(np.complex64))),
    ("sensor_xyz", lambda: xyzwsv.sensor_xyz(np.ones(4, dtype=complex), "MSI_20m")),
    ("band wavelengths", lambda: xyzwsv.check_sensor_bands("MSI_20m", np.array(MSI20) + 0j)),
    ("spectrum values", lambda: xyzwsv.spectrum_to_xyz(NM5, NM5 * 1j)),
    ("spectrum wavelengths", lambda: xyzwsv.spectrum_to_xyz(NM5 + 0j, np.ones(len(NM5)))),
    ("locus", lambda: xyzwsv.wavelength_chromaticity(550 + 0j)),
    ("full colour", lambda: xyzwsv.full_colour_luminance([550j])),
]


@pytest.mark.parametrize("call", [c[1] for c in COMPLEX_CALLS], ids=[c[0] for c in COMPLEX_CALLS])
def test_complex_input_is_a_type_error(call):
    with pytest.raises(TypeError, match="complex numbers"):
        call()


# ---- spectra and band labels --------------------------------------------------------------

@pytest.mark.parametrize("wavelengths, values", [([], []), ([], np.empty((2, 0)))],
                         ids=["nothing", "two empty spectra"])
def test_too_few_samples_are_our_own_error(wavelengths, values):
    with pytest.raises(ValueError, match="^a spectrum needs at least 3 samples; got"):
        xyzwsv.spectrum_to_xyz(wavelengths, values)


@pytest.mark.parametrize("labels", [("z", "y", "x"), ("Z", "y", "X"), ("x", "Y", "z")])
def test_band_labels_are_read_by_name_in_either_case(labels):
    xr = pytest.importorskip("xarray")
    XYZ = np.array([[40.0, 20, 60], [30, 10, 2], [55.0609, 84.1342, 8.3757]])
    order = [("X", "Y", "Z").index(label.upper()) for label in labels]
    da = xr.DataArray(XYZ[:, order].T, dims=("band", "pixel"), coords={"band": list(labels)})
    ds = xyzwsv.characterise_xarray(da, fields="lambda")
    expected = xyzwsv.characterise(XYZ, fields="lambda")["lambda"]
    assert ds["lambda"].values.tobytes() == expected.tobytes()


@pytest.mark.parametrize("labels", [("x", "y", "foo"), ("X", "x", "Y")])
def test_band_labels_that_name_only_some_bands_are_refused(labels):
    xr = pytest.importorskip("xarray")
    da = xr.DataArray(np.ones((3, 2)), dims=("band", "pixel"), coords={"band": list(labels)})
    with pytest.raises(ValueError, match="either exactly 'X', 'Y', 'Z'"):
        xyzwsv.characterise_xarray(da)


# ---- Ctrl-C -------------------------------------------------------------------------------

# Calls of 10 s or more on two threads, with inputs that take no memory (broadcast rows) and
# results that take little. A timer thread sends SIGINT after 0.3 s; the call must end with
# KeyboardInterrupt well before it could have finished. bench/python_interrupt.py measures how
# soon (milliseconds).
INTERRUPTED = textwrap.dedent("""
    import os, signal, sys, threading, time
    import numpy as np
    import xyzwsv

    nm = np.arange(360.0, 831.0)
    calls = {
        "characterise": lambda: xyzwsv.characterise(
            np.broadcast_to([40.0, 20, 60], (10**8, 3)), fields="ok", threads=2),
        "spectrum_to_xyz": lambda: xyzwsv.spectrum_to_xyz(
            nm, np.broadcast_to(np.full(len(nm), 0.5), (2 * 10**6, len(nm))), threads=2),
        "from_contents": lambda: xyzwsv.from_contents(
            np.broadcast_to(580.0, (10**8,)), 0.2, 0.3, threads=2),
    }
    # A process started in the background by a script inherits SIGINT ignored, and Python
    # then installs no handler of its own: the handler a terminal's Ctrl-C reaches, set here.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    sent = []
    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)
    threading.Timer(0.3, interrupt).start()
    try:
        calls[sys.argv[1]]()
        print("returned")
    except KeyboardInterrupt:
        print("interrupted", time.perf_counter() - sent[0])
""")


@pytest.mark.parametrize("call", ["characterise", "spectrum_to_xyz", "from_contents"])
def test_ctrl_c_stops_a_long_call(call):
    done = subprocess.run([sys.executable, "-c", INTERRUPTED, call], capture_output=True,
                          text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    what, _, seconds = done.stdout.strip().partition(" ")
    assert what == "interrupted"
    assert float(seconds) < 3  # the whole call takes 10 s and more
