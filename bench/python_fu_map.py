#!/usr/bin/python3
"""The Forel-Ule map of a Sentinel-2-sized scene through the xarray/dask route on a local
distributed cluster: wall time and peak memory.

A benchmark, not a test: it reports, it does not judge.

Usage (after scripts/test-python.sh has installed the package into build/python-venv):

    build/python-venv/bin/python bench/python_fu_map.py [SIDE] [CHUNK] [WORKERS]

The scene is SIDE x SIDE pixels (default 10980, a Sentinel-2 tile at 10 m) of the four
Sentinel-2 MSI 20 m bands (490, 560, 665, 705 nm) as float32 remote-sensing reflectances,
band first (band, y, x) as read from a GeoTIFF, with the band centres as the band
coordinate. It is generated chunk by chunk (CHUNK x CHUNK, default 2048) on the workers with
fixed seeds: each pixel mixes a clear-water and a turbid-water spectrum in a random
proportion, at a random brightness, so that every class from blue to brown occurs; 5 % of
the pixels are clouds (NaN), 2 % no-data (0).

characterise_xarray(da, sensor="MSI_20m", fields=("alpha", "fu", "lambda")) gives the lazy
maps; the histogram of the classes, the mean corrected hue angle and the mean dominant
wavelength are reduced on the workers, so that no map of the whole scene exists at once. A
LocalCluster of WORKERS (default 2) worker processes with one thread each.

Peak memory: the largest sum of the resident sizes of this process and its children,
sampled every 50 ms (psutil).
"""

import os
import sys
import time

import numpy as np

from python_raster import PeakMemory, grid

SEED = 20261216
# Remote-sensing reflectances (1/sr) at 490, 560, 665, 705 nm of a clear, blue water and of a
# turbid, sediment-laden one.
CLEAR = np.array([0.016, 0.005, 0.0004, 0.0002])
TURBID = np.array([0.004, 0.012, 0.014, 0.010])


def scene_block(y0, y1, x0, x1):
    """Rows y0..y1 and columns x0..x1 of the scene (band, y, x), float32, from a generator
    seeded by the block's corner."""
    rng = np.random.default_rng([SEED, y0, x0])
    shape = (y1 - y0, x1 - x0)
    turbidity = rng.random(shape)[None]
    brightness = rng.uniform(0.5, 1.5, shape)[None]
    block = ((1 - turbidity) * CLEAR[:, None, None] + turbidity * TURBID[:, None, None])
    block = (block * brightness).astype(np.float32)
    kind = rng.random(shape)
    block[:, kind < 0.05] = np.nan
    block[:, (kind >= 0.05) & (kind < 0.07)] = 0
    return block


def fu_map(side, chunk, workers):
    import dask.array as dsa
    import xarray as xr
    from distributed import Client, LocalCluster

    import xyzwsv

    bands = xyzwsv.SENSORS["MSI_20m"]
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=None, memory_limit=0) as cluster, Client(cluster):
        start = time.perf_counter()

        def block(block_info=None):
            (_, _), (y0, y1), (x0, x1) = block_info[None]["array-location"]
            return scene_block(y0, y1, x0, x1)

        data = dsa.map_blocks(block, chunks=((len(bands),), grid(side, chunk), grid(side, chunk)),
                              dtype=np.float32)
        da = xr.DataArray(data, dims=("band", "y", "x"), coords={"band": list(bands)})
        ds = xyzwsv.characterise_xarray(da, sensor="MSI_20m", fields=("alpha", "fu", "lambda"))
        counts, _ = dsa.histogram(ds["fu"].data, bins=22, range=(-0.5, 21.5))
        alpha = dsa.nanmean(ds["alpha"].data)
        wavelength = dsa.nanmean(ds["dominant_wavelength"].data)
        counts, alpha, wavelength = dsa.compute(counts, alpha, wavelength)
        seconds = time.perf_counter() - start
    return seconds, counts, float(alpha), float(wavelength)


def main():
    side = int(sys.argv[1]) if len(sys.argv) > 1 else 10980
    chunk = int(sys.argv[2]) if len(sys.argv) > 2 else 2048
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    print(f"scene {side} x {side} x 4 float32 ({4 * side * side * 4 / 2**30:.2f} GiB), chunks of "
          f"{chunk} x {chunk}; {workers} workers; cores {len(os.sched_getaffinity(0))}; load "
          f"average {' '.join(f'{v:.2f}' for v in os.getloadavg())}")
    with PeakMemory() as memory:
        seconds, counts, alpha, wavelength = fu_map(side, chunk, workers)
    pixels = side * side
    print(f"FU map, xarray/dask: {seconds:7.2f} s (generation included), "
          f"{pixels / seconds:,.0f} pixels/s, peak {memory.peak / 2**30:.2f} GiB (all processes)")
    print(f"mean corrected alpha {alpha:.6f} deg, mean dominant wavelength {wavelength:.6f} nm")
    print("pixels per class (0 = no class: clouds, no-data):")
    print("  " + ", ".join(f"{k}: {int(n)}" for k, n in enumerate(counts) if n))
    print(f"load average after {' '.join(f'{v:.2f}' for v in os.getloadavg())}")


if __name__ == "__main__":
    main()
