#!/usr/bin/python3
"""Writes a generated Sentinel-2 MSI 20 m scene for bench/scene_vs_dask.sh: SIDE x SIDE pixels
(default 10980, a tile at 20 m is 5490; 10980 is the 10 m grid the benchmark asks of the
20 m bands), four float32 bands named B2_490, B3_560, B4_665, B5_705, UTM 33N, tiled,
uncompressed; water-like reflectances with 2 % nodata (-9999) and 3 % NaN (clouds). Written
in strips of 512 rows from seeded generators, so memory stays small.

Usage: scene_make.py OUTPUT.tif [SIDE]
"""

import sys

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()
path = sys.argv[1]
side = int(sys.argv[2]) if len(sys.argv) > 2 else 10980
driver = gdal.GetDriverByName("GTiff")
ds = driver.Create(path, side, side, 4, gdal.GDT_Float32,
                   ["TILED=YES", "BLOCKXSIZE=512", "BLOCKYSIZE=512", "BIGTIFF=YES"])
ds.SetGeoTransform((399960.0, 20.0, 0.0, 5800020.0, 0.0, -20.0))
srs = osr.SpatialReference()
srs.ImportFromEPSG(32633)
ds.SetProjection(srs.ExportToWkt())
for b, name in enumerate(("B2_490", "B3_560", "B4_665", "B5_705")):
    ds.GetRasterBand(b + 1).SetDescription(name)
    ds.GetRasterBand(b + 1).SetNoDataValue(-9999)
for y in range(0, side, 512):
    rows = min(512, side - y)
    rng = np.random.default_rng(y)
    strip = rng.uniform(0.0005, 0.05, size=(4, rows, side)).astype(np.float32)
    draw = rng.random((rows, side))
    strip[1][draw < 0.02] = -9999
    strip[:, (draw >= 0.02) & (draw < 0.05)] = np.nan
    for b in range(4):
        ds.GetRasterBand(b + 1).WriteArray(strip[b], 0, y)
ds = None
