"""characterise_xarray(): band dimension anywhere, named bands, coordinates and attributes
kept, lazy on dask for any chunking, and the same under a local distributed cluster."""

import subprocess
import sys

import numpy as np
import pytest

import xyzwsv
from conftest import CountingScheduler
from xyzwsv import Message

xr = pytest.importorskip("xarray")
dask = pytest.importorskip("dask")
import dask.array as dsa  # noqa: E402


def scene(ny=30, nx=40, seed=2):
    """A small float32 scene (y, x, band): colours, clouds (NaN) and no-data (0)."""
    rng = np.random.default_rng(seed)
    a = rng.uniform(0, 100, size=(ny, nx, 3)).astype(np.float32)
    a[:5, :7] = np.nan
    a[-3:, -4:] = 0
    a[10, 10] = 40
    return a


def expected(a, **options):
    return xyzwsv.characterise(a, threads=1, **options)


def raster(a, band_axis=0, labels=("X", "Y", "Z"), chunks=None):
    data = np.moveaxis(a, -1, band_axis)
    dims = ["y", "x"]
    dims.insert(band_axis, "band")
    da = xr.DataArray(data, dims=dims,
                      coords={"y": np.arange(a.shape[0]) * -10.0, "x": np.arange(a.shape[1]) * 10.0,
                              "time": np.datetime64("2026-07-01")},
                      attrs={"crs": "EPSG:32632", "title": "test scene"})
    if labels is not None:
        da = da.assign_coords(band=list(labels))
    return da.chunk(chunks) if chunks else da


def assert_dataset_equals(ds, r):
    """Each result of r in ds: under its key when it was asked for by it, else under its
    column name."""
    for name, values in r.items():
        got = ds[name] if name in ds.data_vars else ds[xyzwsv.COLUMN_NAMES[name]]
        assert got.dims == ("y", "x"), name
        assert got.values.tobytes() == values.tobytes(), name


@pytest.mark.parametrize("band_axis", [0, 1, 2], ids=["band first", "band middle", "band last"])
def test_band_dimension_at_any_position(band_axis):
    a = scene()
    ds = xyzwsv.characterise_xarray(raster(a, band_axis))
    assert_dataset_equals(ds, expected(a))


@pytest.mark.parametrize("labels, order", [
    (("X", "Y", "Z"), [0, 1, 2]), (("Z", "X", "Y"), [1, 2, 0]), (("Y", "Z", "X"), [2, 0, 1]),
    ((1, 2, 3), [0, 1, 2]), (None, [0, 1, 2]),
], ids=["XYZ", "ZXY", "YZX", "band numbers", "no labels"])
def test_bands_named_x_y_z_are_read_by_name(labels, order):
    a = scene()
    # The band labelled "X" holds X, wherever it stands.
    stored = a[..., np.argsort(order)] if labels and isinstance(labels[0], str) else a
    da = raster(stored, 0, labels)
    if labels and isinstance(labels[0], str):
        np.testing.assert_array_equal(da.sel(band="X").values, a[..., 0])
    assert_dataset_equals(xyzwsv.characterise_xarray(da), expected(a))


def test_coordinates_attributes_names_and_units():
    a = scene()
    ds = xyzwsv.characterise_xarray(raster(a))
    assert ds.attrs == {"crs": "EPSG:32632", "title": "test scene"}
    assert set(ds.coords) == {"x", "y", "time"}
    np.testing.assert_array_equal(ds["x"].values, np.arange(a.shape[1]) * 10.0)
    assert "band" not in ds.dims
    assert set(ds.data_vars) == {xyzwsv.COLUMN_NAMES[n] for n in xyzwsv.RESULT_FIELDS}
    assert not set(ds.data_vars) & {"x", "y", "lambda"}
    assert ds["dominant_wavelength"].attrs["units"] == "nm"
    assert all(ds[v].attrs["long_name"] for v in ds.data_vars)
    message = ds["message"]
    assert list(message.attrs["flag_values"]) == list(range(len(xyzwsv.MESSAGES)))
    assert message.attrs["flag_meanings"].split()[Message.MISSING_VALUE] == "missing_value"
    assert message.values[0, 0] == Message.MISSING_VALUE           # a cloud
    assert message.values[-1, -1] == Message.INVALID_INPUT         # no-data
    assert np.isnan(ds["dominant_wavelength"].values[0, 0])
    assert np.isnan(ds["dominant_wavelength"].values[10, 10])      # achromatic


@pytest.mark.parametrize("chunks", [{"y": 7, "x": 9}, {"y": 30, "x": 40},
                                    {"y": 1, "x": 40, "band": 1}],
                         ids=["small", "one chunk", "rows with bands apart"])
def test_dask_input_stays_lazy_and_any_chunking_gives_the_same_bits(chunks):
    a = scene()
    da = raster(a, 0, ("Z", "Y", "X"), chunks=chunks)
    da = da.copy(data=da.data[::-1])  # bands stored Z, Y, X: read by name
    da = da.assign_coords(band=["X", "Y", "Z"][::-1])
    counting = CountingScheduler()
    with dask.config.set(scheduler=counting):
        ds = xyzwsv.characterise_xarray(da, fields=("lambda", "message", "ok"))
        assert counting.calls == 0
        for variable in ds.data_vars.values():
            assert isinstance(variable.data, dsa.Array)
        computed = ds.compute()
    assert counting.calls == 1
    assert_dataset_equals(computed, expected(a, fields=("lambda", "message", "ok")))


def test_plain_characterise_refuses_dask_but_reads_numpy_backed_xarray():
    a = scene()
    with pytest.raises(TypeError, match="characterise_xarray"):
        xyzwsv.characterise(raster(a, 2, chunks={"y": 10}))
    with pytest.raises(TypeError, match="characterise_xarray"):
        xyzwsv.characterise(dsa.from_array(a))
    r = xyzwsv.characterise(raster(a, 2), fields="V")
    assert r["V"].tobytes() == expected(a, fields="V")["V"].tobytes()


def test_accessor_and_raw_results():
    a = scene()
    ds = raster(a, 2).xyzwsv.characterise("band", raw=True, fields=("yV", "lambda"))
    assert_dataset_equals(ds, expected(a, raw=True, fields=("yV", "lambda")))
    assert (ds["yV"].values[0, 0]) == -1  # the engine's record for a cloud


def test_accessor_needs_no_import_order():
    # xyzwsv imported first neither imports xarray nor misses its accessor.
    script = ("import sys, xyzwsv; assert 'xarray' not in sys.modules and 'pandas' not in "
              "sys.modules; import numpy as np, xarray as xr; "
              "ds = xr.DataArray(np.ones((2, 3)), dims=('p', 'c')).xyzwsv.characterise('c'); "
              "print(ds['message'].values.tolist())")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == str([int(Message.ACHROMATIC)] * 2)


@pytest.mark.parametrize("make, error", [
    (lambda: scene(), TypeError),
    (lambda: raster(scene()).to_dataset(name="XYZ"), TypeError),
    (lambda: raster(scene()).rename(band="channel"), ValueError),
    (lambda: raster(scene())[:2], ValueError),
    (lambda: raster(scene(), labels=("X", "Y", "W")), ValueError),
    (lambda: raster(scene()).astype(complex), ValueError),
    (lambda: raster(scene()).rename(x="chromaticity_x"), ValueError),
], ids=["ndarray", "Dataset", "no band dimension", "two bands", "labels X Y W", "complex",
        "name clash"])
def test_wrong_input_is_refused(make, error):
    with pytest.raises(error):
        xyzwsv.characterise_xarray(make())


def test_local_distributed_cluster_with_worker_processes():
    distributed = pytest.importorskip("distributed")
    a = scene(60, 50)
    da = raster(a, 0, chunks={"y": 16, "x": 25})
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        ds = xyzwsv.characterise_xarray(da, fields=("lambda", "message", "V"))
        computed = ds.compute()
        # The chunks ran in the worker processes, not in this one.
        workers = client.run(lambda: "xyzwsv._engine" in sys.modules)
        assert len(workers) == 2 and any(workers.values())
    assert_dataset_equals(computed, expected(a, fields=("lambda", "message", "V")))
