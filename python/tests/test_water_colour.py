"""Water colour: the hue angle alpha and the Forel-Ule class fu in every result, the sensor
route (sensor_xyz, characterise(sensor=), characterise_frame and characterise_xarray with
sensor=), its checks of sensors and bands, and its laziness on dask."""

import csv

import numpy as np
import pytest

import xyzwsv
from xyzwsv import Message

from conftest import PROJECT, CountingScheduler

FORELULE = PROJECT / "colorimetry" / "data" / "forel-ule"


def table(name):
    with open(FORELULE / name, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


@pytest.mark.parametrize("case", table("worked_examples.csv"), ids=lambda c: c["case"])
def test_worked_examples_give_their_corrected_angle_and_class(case):
    rrs = np.array([float(v) for v in case["rrs"].split()])
    r = xyzwsv.characterise(xyzwsv.sensor_xyz(rrs, case["sensor"]), sensor=case["sensor"])
    # The published angles come from band weights and corrections printed to fewer digits.
    assert abs(r["alpha"] - float(case["hue_corrected_deg"])) < 0.01
    assert r["fu"] == int(case["fu"]) and r["fu"].dtype == np.uint8


def test_every_forel_ule_colour_falls_in_its_own_class():
    rows = table("fu_colours.csv")
    XYZ = np.array([[float(row[c]) for c in "XYZ"] for row in rows])
    assert xyzwsv.characterise(XYZ)["fu"].tolist() == [int(row["fu"]) for row in rows]


def xyz_at_angle(alpha_deg, distance=0.02):
    """X, Y, Z (Y = 10) of the chromaticity at alpha degrees from E."""
    a = np.radians(alpha_deg)
    x, y = 1 / 3 + distance * np.cos(a), 1 / 3 + distance * np.sin(a)
    return np.stack([x * 10 / y, np.full_like(x, 10.0), (1 - x - y) * 10 / y], -1)


def test_class_follows_the_angle_that_characterise_gives():
    limits = table("fu_limits.csv")
    upper = {int(row["fu"]): float(row["upper_deg"]) for row in limits}
    lower = {int(row["fu"]): float(row["lower_deg"]) for row in limits}
    r = xyzwsv.characterise(xyz_at_angle(np.arange(0, 360, 0.25)))
    for alpha, fu in zip(r["alpha"].tolist(), r["fu"].tolist()):
        if alpha > upper[1]:
            assert fu == 0, alpha
        elif fu == 21:
            assert alpha <= upper[21], alpha
        else:
            assert lower[fu] < alpha <= upper[fu], (alpha, fu)


ROWS = {
    "blue water": ([20.0, 25.0, 60.0], True, True),
    "achromatic": ([50.0, 50.0, 50.0], False, False),
    "purple, above 232 degrees": ([40.0, 20.0, 60.0], True, False),
    "cloud (NaN)": ([np.nan, 1.0, 1.0], False, False),
    "invalid": ([-1.0, 2.0, 3.0], False, False),
    "black": ([0.0, 0.0, 0.0], False, False),
}


@pytest.mark.parametrize("raw", [False, True], ids=["default", "raw"])
@pytest.mark.parametrize("sensor", [None, "OLCI"])
def test_alpha_is_nan_without_hue_and_fu_0_without_class(raw, sensor):
    XYZ = np.array([row for row, _, _ in ROWS.values()])
    r = xyzwsv.characterise(XYZ, raw=raw, sensor=sensor, fields=("alpha", "fu"))
    for (name, (_, has_angle, has_class)), alpha, fu in zip(ROWS.items(), r["alpha"], r["fu"]):
        assert np.isnan(alpha) != has_angle, name
        assert (fu != 0) == has_class, name


def test_sensor_changes_only_alpha_and_fu():
    XYZ = xyzwsv.sensor_xyz(np.random.default_rng(4).uniform(0, 0.04, (300, 3)), "MSI_10m")
    plain, corrected = xyzwsv.characterise(XYZ), xyzwsv.characterise(XYZ, sensor="MSI_10m")
    for name in xyzwsv.RESULT_FIELDS:
        same = plain[name].tobytes() == corrected[name].tobytes()
        assert same == (name not in ("alpha", "fu")), name


def test_sensor_xyz_layouts_and_missing_reflectances():
    rng = np.random.default_rng(5)
    rrs = rng.uniform(0, 0.05, (4, 6, 4)).astype(np.float32)
    rrs[0, 0, 2] = np.nan
    xyz = xyzwsv.sensor_xyz(rrs, "MSI_20m")
    assert xyz.shape == (4, 6, 3) and xyz.dtype == np.float64
    # Band first, float64 of the same values, one thread: the same bits.
    band_first = np.moveaxis(rrs, -1, 0).astype(np.float64)
    assert xyzwsv.sensor_xyz(band_first, "MSI_20m", axis=0, threads=1).tobytes() == xyz.tobytes()
    assert np.isnan(xyz[0, 0]).all() and not np.isnan(xyz[1:]).any()
    assert xyzwsv.characterise(xyz, sensor="MSI_20m")["message"][0, 0] == Message.MISSING_VALUE
    one = xyzwsv.sensor_xyz(rrs[1, 1].tolist(), "MSI_20m", wavelengths=[490, 560.4, 665, 705])
    assert one.tobytes() == xyz[1, 1].tobytes()


@pytest.mark.parametrize("call, error, text", [
    (lambda: xyzwsv.sensor_xyz(np.ones(4), "MSI"), ValueError, "unknown sensor 'MSI'.*MSI_20m"),
    (lambda: xyzwsv.sensor_xyz(np.ones(4), "msi_20m"), ValueError, "unknown sensor"),
    (lambda: xyzwsv.sensor_xyz(np.ones(4), None), TypeError, "name"),
    (lambda: xyzwsv.sensor_xyz(np.ones(4), 20), TypeError, "name"),
    (lambda: xyzwsv.sensor_xyz(np.ones((2, 3)), "MSI_20m"), ValueError,
     "MSI_20m has 4 bands .490, 560, 665, 705 nm.; axis -1 of rrs has 3"),
    (lambda: xyzwsv.sensor_xyz(np.ones((4, 2)), "MSI_20m", axis=2), ValueError, "out of range"),
    (lambda: xyzwsv.sensor_xyz(np.ones(3), "MSI_10m", wavelengths=[490, 665, 560]), ValueError,
     "bands are at 490, 665, 560 nm; MSI_10m has 3 bands at 490, 560, 665 nm"),
    (lambda: xyzwsv.sensor_xyz(np.ones(3), "MSI_10m", wavelengths=[490, 560, 667]), ValueError,
     "within 1 nm"),
    (lambda: xyzwsv.sensor_xyz(["a", "b", "c"], "MSI_10m"), ValueError, "real numbers"),
    (lambda: xyzwsv.characterise([1, 2, 3], sensor="Sentinel-2"), ValueError, "unknown sensor"),
], ids=["unknown", "case counts", "None", "number", "band count", "axis", "order",
        "beyond 1 nm", "texts", "characterise"])
def test_sensor_errors_say_what_is_expected(call, error, text):
    with pytest.raises(error, match=text):
        call()


def test_frame_has_alpha_and_fu_with_the_sensor():
    pd = pytest.importorskip("pandas")
    XYZ = xyzwsv.sensor_xyz(np.random.default_rng(6).uniform(0, 0.04, (20, 4)), "OLI")
    df = pd.DataFrame(XYZ, columns=list("XYZ"), index=pd.RangeIndex(100, 120))
    out = xyzwsv.characterise_frame(df, sensor="OLI", fields=("alpha", "fu"))
    r = xyzwsv.characterise(XYZ, sensor="OLI", fields=("alpha", "fu"))
    assert list(out.columns) == ["alpha", "fu"] and out.index.equals(df.index)
    assert out["alpha"].to_numpy().tobytes() == r["alpha"].tobytes()
    assert out["fu"].to_numpy().tolist() == r["fu"].tolist()


# ---- the xarray/dask route --------------------------------------------------------------

xr = pytest.importorskip("xarray")
dask = pytest.importorskip("dask")
import dask.array as dsa  # noqa: E402

MSI20 = xyzwsv.SENSORS["MSI_20m"]


def band_scene(ny=24, nx=30, seed=7):
    """Sentinel-2 20 m reflectances (band, y, x), float32: water, a cloud (NaN), no-data."""
    rng = np.random.default_rng(seed)
    a = rng.uniform(0, 0.04, (len(MSI20), ny, nx)).astype(np.float32)
    a[:, :4, :5] = np.nan
    a[:, -2:, -3:] = 0
    return a


def band_raster(a, band=MSI20, chunks=None):
    da = xr.DataArray(a, dims=("band", "y", "x"), coords={"band": list(band)},
                      attrs={"title": "reflectances"})
    return da.chunk(chunks) if chunks else da


def expected(a, fields=None):
    xyz = xyzwsv.sensor_xyz(a, "MSI_20m", axis=0)
    return xyzwsv.characterise(xyz, sensor="MSI_20m", fields=fields)


def assert_dataset_equals(ds, r):
    """Each result of r in ds, under the name it was asked for by (its key)."""
    for name, values in r.items():
        got = ds[name]
        assert got.dims == ("y", "x"), name
        assert got.values.tobytes() == values.tobytes(), name


@pytest.mark.parametrize("chunks", [None, {"y": 5, "x": 7}, {"y": 24, "x": 1, "band": 1}],
                         ids=["NumPy", "small chunks", "bands apart"])
def test_scene_of_bands_gives_alpha_fu_and_wavelength_lazily(chunks):
    a = band_scene()
    fields = ("alpha", "fu", "lambda", "message")
    counting = CountingScheduler()
    with dask.config.set(scheduler=counting):
        ds = xyzwsv.characterise_xarray(band_raster(a, chunks=chunks), sensor="MSI_20m",
                                        fields=fields)
        assert counting.calls == 0
        assert all(isinstance(v.data, dsa.Array) == (chunks is not None)
                   for v in ds.data_vars.values())
        computed = ds.compute()
    assert_dataset_equals(computed, expected(a, fields))
    assert computed["fu"].values[0, 0] == 0 and np.isnan(computed["alpha"].values[0, 0])
    assert computed["message"].values[0, 0] == Message.MISSING_VALUE
    assert set(np.unique(computed["fu"].values)) > {0}
    assert computed["alpha"].attrs["units"] == "degree"
    assert "Forel-Ule" in computed["fu"].attrs["long_name"]
    assert computed.attrs == {"title": "reflectances"}


@pytest.mark.parametrize("labels", [
    None, ["Rrs_490", "Rrs_560", "Rrs_665", "Rrs_705"], ["B2", "B3", "B4", "B5"],
    [490.4, 559.6, 665, 705.9], ["B2_490", "B3_559,6", "B4_665.4", "B5_705"],
    ["St_001", "St_002", "St_003", "St_004"], ["Rrs_490", "Rrs_560", "Rrs_665", "Rrs_705\udcff"],
], ids=["no coordinate", "named wavelengths", "band names", "within 1 nm", "named decimals",
        "numbers that are no wavelengths", "undecodable byte"])
def test_band_coordinates_that_are_accepted(labels):
    a = band_scene()
    da = xr.DataArray(a, dims=("band", "y", "x"))
    if labels is not None:
        da = da.assign_coords(band=labels)
    assert_dataset_equals(xyzwsv.characterise_xarray(da, sensor="MSI_20m", fields="fu"),
                          expected(a, "fu"))


@pytest.mark.parametrize("labels, sensor, text", [
    ([490, 560, 705, 665], "MSI_20m", "705, 665 nm; MSI_20m has 4 bands at 490, 560, 665, 705"),
    ([1, 2, 3, 4], "MSI_20m", "bands are at 1, 2, 3, 4 nm"),
    (["Rrs_490", "Rrs_665", "Rrs_560", "Rrs_705"], "MSI_20m", "labels of 'band'"),
    (["Rrs_490", "Rrs_560", "Rrs_665", "Rrs_706,5"], "MSI_20m", "labels of 'band'"),
    ([490, 560, 665, 705], "MSI_10m", "MSI_10m has 3 bands .490, 560, 665 nm.; dimension"),
    ([490, 560, 665, 705], "Sentinel", "unknown sensor"),
], ids=["order", "band numbers", "named order", "named decimal comma", "band count",
        "unknown"])
def test_bands_that_are_not_the_sensors_are_refused(labels, sensor, text):
    da = band_raster(band_scene(), band=labels, chunks={"y": 8})
    with pytest.raises(ValueError, match=text):
        xyzwsv.characterise_xarray(da, sensor=sensor)


def test_sensor_route_on_a_local_distributed_cluster():
    distributed = pytest.importorskip("distributed")
    a = band_scene(40, 36)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster):
        ds = band_raster(a, chunks={"y": 16, "x": 16}).xyzwsv.characterise(
            sensor="MSI_20m", fields=("fu", "lambda"))
        computed = ds.compute()
    assert_dataset_equals(computed, expected(a, ("fu", "lambda")))
