"""uncertainty_xarray(): a raster's uncertainty as a Dataset with the numbers of
uncertainty(), its dimensions and coordinates kept, lazy and chunking-proof on dask."""

import numpy as np
import pytest

import xyzwsv

xr = pytest.importorskip("xarray")
# The chromaticity x, y beside a raster's dimensions x, y.
RENAME = {"x": "cx", "y": "cy"}


def _raster():
    # Band first, as a GeoTIFF reads; the bands labelled in another order.
    xyz = np.array([[[33.4, 55.0609], [40.0, 20.0]],
                    [[33.3, 84.1342], [20.0, 30.0]],
                    [[33.3, 8.3757], [60.0, 10.0]]])
    da = xr.DataArray(xyz[[2, 0, 1]], dims=("band", "y", "x"),
                      coords={"band": ["Z", "X", "Y"], "y": [10.0, 20.0], "x": [1.0, 2.0]})
    u = xr.DataArray([0.5, 0.3, 0.2], dims="band", coords={"band": ["X", "Y", "Z"]})
    return xyz, da, u


def test_the_numbers_of_uncertainty_with_dimensions_and_coordinates():
    xyz, da, u = _raster()
    r = (0.5, 0.2, 0.1)
    ds = xyzwsv.uncertainty_xarray(da, u, r, seed=3, trials=2000, rename=RENAME)
    corr = np.array([[1, 0.5, 0.2], [0.5, 1, 0.1], [0.2, 0.1, 1]])
    cov = corr * np.outer([0.5, 0.3, 0.2], [0.5, 0.3, 0.2])
    expected = xyzwsv.uncertainty(np.moveaxis(xyz, 0, -1), cov, seed=3, trials=2000)
    assert ds["u_x"].dims == ("y", "x") and ds["fu_probability"].dims == ("y", "x", "fu_class")
    assert ds["cx"].coords["y"].values.tolist() == [10.0, 20.0]
    np.testing.assert_array_equal(ds["cx"].values, expected["x"])
    for name in ("u_x", "u_lambda", "alpha_sd", "fu_probability", "trials"):
        np.testing.assert_array_equal(ds[name].values, expected[name])
    assert ds["method"].values.tolist() == expected["method"].tolist()
    assert ds.attrs["seed"] == 3 and "white_point" not in ds.attrs
    assert "white_point" in xyzwsv.uncertainty_xarray(da, u, white="D65", trials=1000,
                                                             rename=RENAME).attrs


def test_dask_stays_lazy_and_gives_the_same_bits():
    pytest.importorskip("dask")
    _, da, u = _raster()
    eager = xyzwsv.uncertainty_xarray(da, u, seed=9, trials=1000, rename=RENAME)
    lazy = xyzwsv.uncertainty_xarray(da.chunk({"y": 1, "x": 1}), u, seed=9, trials=1000,
                                     rename=RENAME)
    assert lazy["u_x"].chunks is not None
    np.testing.assert_array_equal(lazy["u_x"].values, eager["u_x"].values)
    np.testing.assert_array_equal(lazy["fu_probability"].values, eager["fu_probability"].values)


@pytest.mark.parametrize("call, error", [
    (lambda da, u: xyzwsv.uncertainty_xarray(da.values, u), TypeError),
    (lambda da, u: xyzwsv.uncertainty_xarray(da, u, trials=100), ValueError),  # x, y clash
    (lambda da, u: xyzwsv.uncertainty_xarray(da, u, trials=100, rename={"chroma": "c"}),
     ValueError),
    (lambda da, u: xyzwsv.uncertainty_xarray(da, u, dim="time"), ValueError),
    (lambda da, u: xyzwsv.uncertainty_xarray(da, -u, rename=RENAME), ValueError),
    (lambda da, u: xyzwsv.uncertainty_xarray(da, u, r=(2, 0, 0), rename=RENAME), ValueError),
    (lambda da, u: xyzwsv.uncertainty_xarray(da, u, r=(0, 0), rename=RENAME), ValueError),
])
def test_refuses_what_is_no_input(call, error):
    _, da, u = _raster()
    with pytest.raises(error):
        call(da, u)
