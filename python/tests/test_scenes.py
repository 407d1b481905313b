"""Whole scenes to Forel-Ule maps from Python: the FU palette, the names and attributes of the
results, English messages, and rasters opened with rioxarray (and a NetCDF of Rrs_*
variables) through characterise_xarray to GeoTIFF and NetCDF, CRS and transform kept, every
pixel equal to ``xyzwsv-cli scene`` on the same file."""

import os
import subprocess
import sys

import numpy as np
import pytest

import xyzwsv
from xyzwsv import Message

xr = pytest.importorskip("xarray")

# The swatches of the classes 1 to 21 as the page and the window show them.
FU_HEX = ["#2983ff", "#139bff", "#00b7ff", "#00daff", "#32fffe", "#50ffdc", "#71ffbe",
          "#8affa4", "#9dff8d", "#b7ff77", "#cbff60", "#e1ff5b", "#f4ff59", "#fff553",
          "#ffe34b", "#ffd243", "#ffc33b", "#ffb636", "#ffa92f", "#ff9d2c", "#ff9227"]
MSI_20M_NM = (490, 560, 665, 705)


def test_fu_colours_are_the_pages_swatches():
    assert ["#{:02x}{:02x}{:02x}".format(*c) for c in xyzwsv.FU_COLOURS] == FU_HEX


def test_fu_colormap_colours_each_class_and_hides_no_class():
    pytest.importorskip("matplotlib")
    cmap, norm = xyzwsv.fu_colormap()
    rgba = cmap(norm(np.arange(22)))
    assert rgba[0, 3] == 0 and (rgba[1:, 3] == 1).all()
    np.testing.assert_array_equal(np.round(rgba[1:, :3] * 255), np.array(xyzwsv.FU_COLOURS))
    assert cmap(np.ma.masked_invalid([np.nan]))[0][3] == 0  # NaN too is transparent


def test_matplotlib_is_imported_only_for_the_colormap():
    code = "import sys, xyzwsv; print('matplotlib' in sys.modules)"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == "False"


def test_messages_are_english():
    german = "äöüßÄÖÜ"
    for text in (*xyzwsv.MESSAGES, *xyzwsv.message_texts(np.arange(len(Message)))):
        assert not set(text) & set(german), text
    assert xyzwsv.MESSAGES[Message.MISSING_VALUE].startswith("Missing")


def xyz_raster(attrs=None):
    XYZ = np.array([[[40.0, 20, 60], [30, 10, 2]], [[55.0609, 84.1342, 8.3757], [50, 50, 50]]])
    return XYZ, xr.DataArray(np.moveaxis(XYZ, -1, 0), dims=("band", "y", "x"),
                             coords={"band": ["X", "Y", "Z"]}, attrs=attrs or {})


@pytest.mark.parametrize("asked, key", [
    ("lambda", "lambda"), ("dominant_wavelength", "lambda"), ("wavelength", "lambda"),
    ("alpha", "alpha"), ("hue_angle", "alpha"), ("forel_ule_class", "fu"),
    ("chromaticity_x", "x"), ("V", "V"),
])
def test_a_result_is_named_as_it_was_asked_for(asked, key):
    XYZ, da = xyz_raster()
    ds = xyzwsv.characterise_xarray(da, fields=(asked, "message"))
    assert list(ds.data_vars) == [asked, "message"]
    expected = xyzwsv.characterise(XYZ, fields=key)[key]
    assert ds[asked].values.tobytes() == expected.tobytes()
    assert ds[asked].attrs["long_name"] == xyzwsv.characterise_xarray(da)[
        xyzwsv.COLUMN_NAMES[key]].attrs["long_name"]


@pytest.mark.parametrize("fields", [("lambda", "dominant_wavelength"), ("alpha", "hue_angle"),
                                    ("nope",), ("x", "lambda")])
def test_names_that_are_unknown_twice_or_a_dimension_are_refused(fields):
    _, da = xyz_raster()
    with pytest.raises(ValueError):
        xyzwsv.characterise_xarray(da, fields=fields)


def test_results_carry_their_own_attributes_never_the_inputs_units():
    _, da = xyz_raster({"units": "sr-1", "long_name": "remote sensing reflectance",
                        "_FillValue": -999.0, "scale_factor": 1e-4, "title": "scene"})
    ds = xyzwsv.characterise_xarray(da)
    assert ds.attrs == {"title": "scene"}  # what describes the scene stays
    for variable in ds.data_vars.values():
        assert "reflectance" not in variable.attrs["long_name"]
        assert variable.attrs.get("units") != "sr-1"
    assert ds["alpha"].attrs["units"] == "degree"
    fu = ds["fu"].attrs
    assert list(fu["flag_values"]) == list(range(22))
    assert fu["flag_meanings"].split()[:2] == ["no_class", "FU1"]
    assert fu["fu_colours"].split() == FU_HEX
    message = ds["message"].attrs
    assert message["flag_meanings"].split()[Message.ACHROMATIC] == "achromatic"
    assert "Achromatic colour" in message["comment"]


# ---- georeferenced scenes -------------------------------------------------------------------

def msi_scene(path, rng, height=37, width=45):
    """A float32 MSI_20m GeoTIFF in UTM 33N with named bands, a nodata value and NaN."""
    rasterio = pytest.importorskip("rasterio")
    values = rng.uniform(0.0005, 0.05, size=(4, height, width)).astype(np.float32)
    values[:, 0, 0] = 0
    values[1, 3, 4:9] = -9999
    values[2, 20, 30] = np.nan
    profile = dict(driver="GTiff", width=width, height=height, count=4, dtype="float32",
                   crs="EPSG:32633", nodata=-9999,
                   transform=rasterio.transform.from_origin(399960, 5800020, 20, 20))
    with rasterio.open(path, "w", **profile) as out:
        out.write(values)
        out.descriptions = tuple(f"B{b + 2}_{nm}nm" for b, nm in enumerate(MSI_20M_NM))
    return values


def scene_bands(cli, source, sensor, output):
    """xyzwsv-cli scene's bands alpha, fu, lambda, message of source, read back."""
    rasterio = pytest.importorskip("rasterio")
    status, _, err = cli("scene", "--sensor", sensor, str(source), "-o", str(output))
    if status != 0 and "ohne GDAL" in err:
        pytest.skip("xyzwsv-cli built without GDAL")
    assert status == 0, err
    with rasterio.open(output) as result:
        return dict(zip(result.descriptions, result.read())), result.crs, result.transform


def assert_same_as_scene(ds, bands):
    for name in ("alpha", "fu", "lambda", "message"):
        got = ds[xyzwsv.COLUMN_NAMES[name]].values.astype(np.float64)
        np.testing.assert_array_equal(got, bands[name], err_msg=name)


def test_rioxarray_raster_keeps_crs_and_transform_and_equals_scene(tmp_path, cli):
    rioxarray = pytest.importorskip("rioxarray")
    rasterio = pytest.importorskip("rasterio")
    source = tmp_path / "msi.tif"
    msi_scene(source, np.random.default_rng(7))
    da = rioxarray.open_rasterio(source, masked=True, chunks={"x": 16, "y": 16})
    da = da.assign_coords(band=list(da.attrs["long_name"]))  # "B2_490nm"...: read by name
    ds = xyzwsv.characterise_xarray(da, sensor="MSI_20m")
    assert ds.rio.crs == rasterio.crs.CRS.from_epsg(32633)
    assert ds.rio.transform() == rasterio.transform.from_origin(399960, 5800020, 20, 20)
    assert all(v.attrs["grid_mapping"] == "spatial_ref" for v in ds.data_vars.values())
    ds = ds.compute()
    assert ds["message"].values[3, 4] == Message.MISSING_VALUE  # nodata
    assert ds["message"].values[20, 30] == Message.MISSING_VALUE  # NaN
    bands, crs, transform = scene_bands(cli, source, "MSI_20m", tmp_path / "scene.tif")
    assert crs == ds.rio.crs and transform == ds.rio.transform()
    assert_same_as_scene(ds, bands)


def test_fu_geotiff_and_netcdf_are_one_call_each(tmp_path):
    rioxarray = pytest.importorskip("rioxarray")
    rasterio = pytest.importorskip("rasterio")
    pytest.importorskip("netCDF4")
    source = tmp_path / "msi.tif"
    msi_scene(source, np.random.default_rng(8), height=300, width=280)
    da = rioxarray.open_rasterio(source, masked=True, chunks={"x": 128, "y": 100})
    da = da.assign_coords(band=list(MSI_20M_NM))
    ds = xyzwsv.characterise_xarray(da, sensor="MSI_20m", fields=("alpha", "fu", "message"))
    fu = ds["fu"].values

    xyzwsv.write_fu_geotiff(ds, tmp_path / "fu.tif")
    with rasterio.open(tmp_path / "fu.tif") as out:
        assert out.count == 1 and out.dtypes == ("uint8",) and out.nodata == 0
        assert out.crs == ds.rio.crs and out.transform == ds.rio.transform()
        assert out.profile["tiled"] and out.compression.name.lower() == "deflate"
        assert out.colormap(1)[0][3] == 0
        assert [out.colormap(1)[k][:3] for k in range(1, 22)] == list(xyzwsv.FU_COLOURS)
        np.testing.assert_array_equal(out.read(1), fu)

    # A computed map masked with .where() (float, NaN): NaN is written as no class.
    masked = ds.compute()
    masked["fu"] = masked["fu"].where(masked["fu"] > 3)
    xyzwsv.write_fu_geotiff(masked, tmp_path / "fu_masked.tif", blocksize=64)
    with rasterio.open(tmp_path / "fu_masked.tif") as out:
        np.testing.assert_array_equal(out.read(1), np.where(fu > 3, fu, 0))
    os.remove(tmp_path / "fu_masked.tif")

    xyzwsv.write_netcdf(ds, tmp_path / "fu.nc")
    back = xr.open_dataset(tmp_path / "fu.nc", decode_coords="all")
    assert back.attrs["Conventions"].startswith("CF")
    assert back["fu"].attrs["fu_colours"].split() == FU_HEX
    assert back["message"].attrs["flag_meanings"] == ds["message"].attrs["flag_meanings"]
    assert back.rio.crs == ds.rio.crs
    np.testing.assert_array_equal(back["fu"].values, fu)
    np.testing.assert_array_equal(back["alpha"].values, ds["alpha"].values)
    assert sorted(os.listdir(tmp_path)) == ["fu.nc", "fu.tif", "msi.tif"]  # nothing partial


def test_writers_refuse_a_dataset_without_fu(tmp_path):
    pytest.importorskip("rioxarray")
    pytest.importorskip("rasterio")
    _, da = xyz_raster()
    with pytest.raises(ValueError, match="no 'fu'"):
        xyzwsv.write_fu_geotiff(xyzwsv.characterise_xarray(da, fields="V"), tmp_path / "a.tif")
    with pytest.raises(TypeError):
        xyzwsv.write_fu_geotiff(da, tmp_path / "a.tif")
    assert not os.listdir(tmp_path)


def test_netcdf_of_rrs_variables_equals_scene(tmp_path, cli):
    """OLCI reflectances as Rrs_* variables on lat/lon: a Dataset's variables as the band
    dimension, labels naming the wavelengths, through Python and through scene alike."""
    netCDF4 = pytest.importorskip("netCDF4")
    pytest.importorskip("rasterio")
    nm = xyzwsv.SENSORS["OLCI"]
    rng = np.random.default_rng(9)
    values = rng.uniform(0.0005, 0.05, size=(len(nm), 12, 15)).astype(np.float32)
    values[3, 2, 2:6] = -999
    path = tmp_path / "olci.nc"
    with netCDF4.Dataset(path, "w") as nc:
        nc.createDimension("lat", 12)
        nc.createDimension("lon", 15)
        nc.createVariable("lat", "f8", ("lat",))[:] = 54 - 0.01 * np.arange(12)
        nc.createVariable("lon", "f8", ("lon",))[:] = 10 + 0.01 * np.arange(15)
        for wavelength, plane in zip(nm, values):
            var = nc.createVariable(f"Rrs_{wavelength:g}", "f4", ("lat", "lon"),
                                    fill_value=np.float32(-999))
            var.units = "sr-1"
            var[:] = plane
    source = xr.open_dataset(path)
    da = source.to_array("band")  # the band labels are the variables' names
    ds = xyzwsv.characterise_xarray(da, sensor="OLCI")
    assert "units" not in ds.attrs
    assert (ds["message"].values[2, 2:6] == Message.MISSING_VALUE).all()
    bands, _, _ = scene_bands(cli, path, "OLCI", tmp_path / "scene.tif")
    assert_same_as_scene(ds, bands)
