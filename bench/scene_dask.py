"""The dask route of bench/scene_vs_dask.sh: a GeoTIFF of MSI 20 m reflectances opened lazily
with rioxarray (chunks of 2048 x 2048), characterise_xarray with sensor MSI_20m and the four
results of xyzwsv-cli scene (alpha, fu, lambda, message), written as compressed NetCDF with
xyzwsv.write_netcdf (dask's threaded scheduler, chunk by chunk), and the FU GeoTIFF with
xyzwsv.write_fu_geotiff.

Usage (the package installed by scripts/test-python.sh):
    build/python-venv/bin/python bench/scene_dask.py INPUT.tif OUTPUT_PREFIX
"""

import sys

import rioxarray

import xyzwsv

source, prefix = sys.argv[1], sys.argv[2]
rrs = rioxarray.open_rasterio(source, masked=True, chunks={"band": -1, "y": 2048, "x": 2048})
rrs = rrs.assign_coords(band=list(rrs.attrs["long_name"]))
ds = xyzwsv.characterise_xarray(rrs, sensor="MSI_20m", fields=("alpha", "fu", "lambda", "message"))
xyzwsv.write_netcdf(ds, prefix + ".nc")
xyzwsv.write_fu_geotiff(ds, prefix + "_fu.tif")
