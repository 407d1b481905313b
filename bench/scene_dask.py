"""The dask route of bench/scene_vs_dask.sh: a GeoTIFF of MSI 20 m reflectances opened lazily
with rioxarray (chunks of 1024 x 1024), characterise_xarray with sensor MSI_20m and the four
results of xyzwsv-cli scene (alpha, fu, lambda, message), written as compressed NetCDF with
xyzwsv.write_netcdf (dask's threaded scheduler, chunk by chunk), and the FU GeoTIFF with
xyzwsv.write_fu_geotiff from that file (characterised once).

Usage (the package installed by scripts/test-python.sh):
    build/python-venv/bin/python bench/scene_dask.py INPUT.tif OUTPUT_PREFIX
"""

import os
import sys

# GDAL keeps decoded blocks in a cache of 5 % of the machine's memory by default, never freed
# before the process ends: a whole scene read through it would grow the process by that much.
# A bound of our own, as xyzwsv-cli scene sets one (before GDAL is first loaded).
os.environ.setdefault("GDAL_CACHEMAX", "128")

import rioxarray  # noqa: E402
import xarray as xr  # noqa: E402

import xyzwsv  # noqa: E402

source, prefix = sys.argv[1], sys.argv[2]
rrs = rioxarray.open_rasterio(source, masked=True, chunks={"band": -1, "y": 1024, "x": 1024})
rrs = rrs.assign_coords(band=list(rrs.attrs["long_name"]))
ds = xyzwsv.characterise_xarray(rrs, sensor="MSI_20m", fields=("alpha", "fu", "lambda", "message"))
xyzwsv.write_netcdf(ds, prefix + ".nc")
# The map from the file just written, so that the scene is characterised once, as by scene.
written = xr.open_dataset(prefix + ".nc", decode_coords="all", chunks={"y": 1024, "x": 1024})
xyzwsv.write_fu_geotiff(written, prefix + "_fu.tif")
