"""xyzwsv-cli scene end to end: small generated scenes (a GeoTIFF with a CRS, a nodata value,
a mask and NaN; a NetCDF of Rrs_* variables on lat/lon) through the real program, read back
with GDAL: the CRS, the transform, the colour table, and every pixel against batch --sensor
on the same reflectances. An interrupted run leaves no file under the output's names.

Usage: scene_check.py XYZWSV_CLI WORK_DIR
"""

import csv
import io
import os
import signal
import subprocess
import sys
import time
from collections import namedtuple

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()

CLI, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
MISSING = 6  # the outcome code missing_value (colorimetry/outcome.h)
FU_COLOURS_1_21 = ["#2983ff", "#139bff", "#00b7ff", "#00daff", "#32fffe", "#50ffdc", "#71ffbe",
                   "#8affa4", "#9dff8d", "#b7ff77", "#cbff60", "#e1ff5b", "#f4ff59", "#fff553",
                   "#ffe34b", "#ffd243", "#ffc33b", "#ffb636", "#ffa92f", "#ff9d2c", "#ff9227"]


def reflectances(rng, bands, shape):
    """Water-like reflectances with a spread of hues, and a few colours that are no result:
    all zero (invalid), equal in every band's weights direction (near grey), one huge."""
    values = rng.uniform(0.0005, 0.05, size=(bands, *shape)).astype(np.float32)
    values[:, 0, 0] = 0  # no colour at all
    values[:, 0, 1] = 3e38  # sums overflow: not computable
    return values


def scene(args):
    run = subprocess.run([CLI, "scene", *args], capture_output=True, text=True)
    assert run.returncode == 0, (args, run.returncode, run.stderr)
    assert run.stderr == "", run.stderr  # no progress bar without a terminal
    return run


def batch(sensor, rows):
    text = "\n".join(",".join(repr(float(v)) for v in row) for row in rows) + "\n"
    run = subprocess.run([CLI, "batch", "--sensor", sensor], input=text, capture_output=True,
                         text=True)
    assert run.returncode == 0, run.stderr
    return list(csv.DictReader(io.StringIO(run.stdout)))


def read_bands(path):
    ds = gdal.Open(path)
    return ds, [ds.GetRasterBand(b + 1).ReadAsArray().astype(np.float64)
                for b in range(ds.RasterCount)]


def check_pixels(sensor, values, missing, output):
    """Every pixel of the output against batch --sensor on the same reflectances."""
    ds, (alpha, fu, lam, message) = read_bands(output)
    assert [ds.GetRasterBand(b).GetDescription() for b in range(1, 5)] == \
        ["alpha", "fu", "lambda", "message"]
    fu_ds = gdal.Open(output[:-4] + "_fu.tif")  # kept: a band outlives no dataset
    fu_map = fu_ds.GetRasterBand(1).ReadAsArray()
    assert (fu_map == fu).all()
    assert (message[missing] == MISSING).all() and (fu[missing] == 0).all()
    assert np.isnan(alpha[missing]).all() and np.isnan(lam[missing]).all()
    present = ~missing
    rows = batch(sensor, values[:, present].T)
    assert len(rows) == int(present.sum())
    column = lambda name: np.array([float(row[name]) for row in rows])  # noqa: E731
    ok = column("ok") == 1
    assert np.array_equal(column("fu"), fu[present])
    assert np.array_equal(np.array([row["message"] == "" for row in rows]), message[present] == 0)
    assert not (message[present] == MISSING).any()
    no_hue = ~ok | (column("lambda") == 0)  # batch's placeholders: no result, or no hue
    for name, plane in (("alpha", alpha), ("lambda", lam)):
        got = plane[present]
        assert np.array_equal(np.isnan(got), no_hue), name
        assert np.array_equal(got[~no_hue], column(name)[~no_hue]), name
    return ds


def check_georeference(output, wkt, transform, tolerance):
    """Both outputs: the input's CRS and transform (GDAL derives a NetCDF's transform from the
    coordinate variables, to their rounding: tolerance), tiled and compressed; the class map
    with the Forel-Ule colour table."""
    for path in (output, output[:-4] + "_fu.tif"):
        ds = gdal.Open(path)
        assert np.allclose(ds.GetGeoTransform(), transform, rtol=0, atol=tolerance), \
            (path, ds.GetGeoTransform())
        got, want = osr.SpatialReference(), osr.SpatialReference()
        got.ImportFromWkt(ds.GetProjection())
        want.ImportFromWkt(wkt)
        assert got.IsSame(want), path
        band = ds.GetRasterBand(1)
        assert band.GetBlockSize() == [256, 256] or ds.RasterXSize < 256
        assert ds.GetMetadata("IMAGE_STRUCTURE").get("COMPRESSION") == "DEFLATE"
    fu_ds = gdal.Open(output[:-4] + "_fu.tif")
    table = fu_ds.GetRasterBand(1).GetColorTable()
    assert table is not None
    assert table.GetColorEntry(0)[3] == 0  # no class: transparent
    got = ["#{:02x}{:02x}{:02x}".format(*table.GetColorEntry(k)[:3]) for k in range(1, 22)]
    assert got == FU_COLOURS_1_21, got


# What a fixture writer returns: the input file, the reflectances in the sensor's band order
# (bands, rows, columns), the pixels that must come out missing, and the georeference.
Written = namedtuple("Written", "path values missing wkt transform")


def write_geotiff(rng):
    """MSI_20m on a UTM grid, 300 x 270 (more than one tile each way): band 2 has a nodata
    value, the dataset a mask, band 3 a NaN."""
    nm = (490, 560, 665, 705)
    height, width = 270, 300
    values = reflectances(rng, len(nm), (height, width))
    missing = np.zeros((height, width), dtype=bool)
    nodata = np.float32(-9999)
    values[1, 5, 7:12] = nodata
    missing[5, 7:12] = True
    values[2, 200, 290] = np.nan
    missing[200, 290] = True
    mask = np.full((height, width), 255, dtype=np.uint8)
    mask[100:103, 260:280] = 0
    missing[100:103, 260:280] = True
    path = os.path.join(WORK, "scene_msi.tif")
    ds = gdal.GetDriverByName("GTiff").Create(path, width, height, len(nm), gdal.GDT_Float32)
    transform = (399960.0, 20.0, 0.0, 5800020.0, 0.0, -20.0)
    ds.SetGeoTransform(transform)
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(32633)
    ds.SetProjection(srs.ExportToWkt())
    for b, wavelength in enumerate(nm):
        band = ds.GetRasterBand(b + 1)
        band.SetDescription(f"B{b + 2}_{wavelength}nm")
        band.SetNoDataValue(float(nodata)) if b == 1 else None
        band.WriteArray(values[b])
    ds.CreateMaskBand(gdal.GMF_PER_DATASET)
    ds.GetRasterBand(1).GetMaskBand().WriteArray(mask)
    wkt = ds.GetProjection()
    ds = None
    return Written(path, values, missing, wkt, transform)


def write_netcdf(rng):
    """OLCI as a NetCDF of Rrs_* variables on lat/lon, with a _FillValue, in another order
    than the sensor's and with a band the sensor has not."""
    nm = (400, 412.5, 442.5, 490, 510, 560, 620, 665, 673.75, 681.25, 708.75)
    height, width = 40, 50
    values = reflectances(rng, len(nm), (height, width))
    missing = np.zeros((height, width), dtype=bool)
    fill = np.float32(-999)
    values[4, 10, 10:20] = fill
    missing[10, 10:20] = True
    path = os.path.join(WORK, "scene_olci.nc")
    import netCDF4
    with netCDF4.Dataset(path, "w") as nc:
        nc.createDimension("lat", height)
        nc.createDimension("lon", width)
        lat = nc.createVariable("lat", "f8", ("lat",))
        lon = nc.createVariable("lon", "f8", ("lon",))
        lat.units, lat.standard_name = "degrees_north", "latitude"
        lon.units, lon.standard_name = "degrees_east", "longitude"
        crs = nc.createVariable("crs", "i4")  # CF: the grid's coordinate system, WGS 84
        crs.grid_mapping_name = "latitude_longitude"
        crs.semi_major_axis, crs.inverse_flattening = 6378137.0, 298.257223563
        crs.crs_wkt = osr.SRS_WKT_WGS84_LAT_LONG
        lat[:] = 54.0 - 0.0025 * (np.arange(height) + 0.5)
        lon[:] = 10.0 + 0.0025 * (np.arange(width) + 0.5)
        for b in list(range(len(nm)))[::-1]:
            label = f"{nm[b]:g}".replace(".", "_") if b != 1 else "412.5"
            var = nc.createVariable(f"Rrs_{label}", "f4", ("lat", "lon"), fill_value=fill)
            var.units, var.grid_mapping = "sr-1", "crs"
            var[:] = values[b]
        extra = nc.createVariable("Rrs_754", "f4", ("lat", "lon"))
        extra[:] = 0.001
    transform = (10.0, 0.0025, 0.0, 54.0, 0.0, -0.0025)
    return Written(path, values, missing, osr.SRS_WKT_WGS84_LAT_LONG, transform)


# The scenes every check runs on: name, sensor, writer, transform tolerance, extra scene
# arguments, and --bands naming the sensor's bands by number (the same file contents), if the
# fixture's bands are in the sensor's order.
Fixture = namedtuple("Fixture", "name sensor write tolerance extra_args bands")
FIXTURES = (
    Fixture("msi", "MSI_20m", write_geotiff, 0.0, ["--threads", "2"], "1,2,3,4"),
    Fixture("olci", "OLCI", write_netcdf, 1e-12, [], None),
)


def fixture_case(fixture, rng):
    """The fixture's scene through the program: every pixel against batch --sensor, the
    georeference and the file layout; the same bands by number give the same contents."""
    written = fixture.write(rng)
    output = os.path.join(WORK, f"scene_{fixture.name}_out.tif")
    scene(["--sensor", fixture.sensor, written.path, "-o", output, *fixture.extra_args])
    check_pixels(fixture.sensor, written.values, written.missing, output)
    check_georeference(output, written.wkt, written.transform, fixture.tolerance)
    if fixture.bands is not None:
        again = os.path.join(WORK, f"scene_{fixture.name}_bands.tif")
        scene(["--sensor", fixture.sensor, "--bands", fixture.bands, written.path, "-o", again,
               "--threads", "1"])
        for a, b in zip(read_bands(output)[1], read_bands(again)[1]):
            assert np.array_equal(a, b, equal_nan=True)
    return written.path


def interrupted_run_case(path):
    """SIGINT: no file under the output's names, nothing temporary left beside them."""
    big = os.path.join(WORK, "scene_big.vrt")  # a large scene without its disk space
    gdal.Translate(big, path, format="VRT", width=6000, height=5400)
    output = os.path.join(WORK, "scene_interrupted.tif")
    before = set(os.listdir(WORK))
    run = subprocess.Popen([CLI, "scene", "--sensor", "MSI_20m", big, "-o", output,
                            "--threads", "1"], stderr=subprocess.PIPE, text=True)
    time.sleep(1.0)
    run.send_signal(signal.SIGINT)
    _, err = run.communicate(timeout=60)
    assert run.returncode == -signal.SIGINT, (run.returncode, err)
    assert set(os.listdir(WORK)) == before, set(os.listdir(WORK)) ^ before


def progress_case(path):
    """A terminal on standard error gets the progress bar, ending at 100 % on its own line."""
    import pty
    primary, secondary = pty.openpty()
    output = os.path.join(WORK, "scene_progress.tif")
    run = subprocess.run([CLI, "scene", "--sensor", "MSI_20m", path, "-o", output],
                         stderr=secondary, stdout=subprocess.DEVNULL)
    os.close(secondary)
    shown = os.read(primary, 65536).decode()
    os.close(primary)
    assert run.returncode == 0
    assert shown.startswith("\rscene: [") and shown.endswith("] 100 %\r\n"), repr(shown)


def refusal_cases(path):
    for args, words in (
            (["--sensor", "OLCI", path, "-o", "x.tif"], "Kein Band der Eingabe liegt bei 400 nm"),
            (["--sensor", "MSI_20m", "--bands", "1,2,3", path, "-o", "x.tif"], "--bands nennt 3"),
            (["--sensor", "MSI_20m", "--bands", "2,1,3,4", path, "-o", "x.tif"], "liegt bei"),
            (["--sensor", "MSI_20m", "nowhere.tif", "-o", "x.tif"], "kann nicht"),
            (["--sensor", "MSI_20m", path], "-o DATEI.tif")):
        run = subprocess.run([CLI, "scene", *args], capture_output=True, text=True, cwd=WORK)
        assert run.returncode != 0 and words in run.stderr, (args, run.stderr)
        assert not os.path.exists(os.path.join(WORK, "x.tif"))


def main():
    os.makedirs(WORK, exist_ok=True)
    rng = np.random.default_rng(20240611)
    inputs = {fixture.name: fixture_case(fixture, rng) for fixture in FIXTURES}
    path = inputs["msi"]  # the GeoTIFF, for the runs that follow
    refusal_cases(path)
    progress_case(path)
    interrupted_run_case(path)
    print("scene end to end: ok")


if __name__ == "__main__":
    main()
