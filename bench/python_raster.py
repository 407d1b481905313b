#!/usr/bin/python3
"""A Sentinel-2-sized tile through the xarray/dask route on a local distributed cluster,
beside the threaded NumPy call on the same tile: wall time and peak memory.

A benchmark, not a test: it reports, it does not judge.

Usage (after scripts/test-python.sh has installed the package into build/python-venv):

    build/python-venv/bin/python bench/python_raster.py [SIDE] [CHUNK]

The tile is SIDE x SIDE pixels (default 10980, a Sentinel-2 tile at 10 m) of three float32
bands, band first (band, y, x) as read from a GeoTIFF, generated block by block (CHUNK x
CHUNK, default 2048) with fixed seeds: X, Y, Z uniform in [0, 100) with 5 % clouds (NaN in
Y) and 2 % no-data (0).

1. NumPy: the tile in memory, xyzwsv.characterise on all cores, lambda only (the map a
   water-colour study keeps), then the mean of the defined wavelengths.
2. dask.distributed: a LocalCluster of 2 worker processes, 1 thread each; the tile is
   generated chunk by chunk on the workers (the same values), characterise_xarray with
   fields=("lambda", "message") and the same mean plus the count of clouds, reduced on the
   workers, so that no result plane of the whole tile exists at once.

Peak memory: the largest sum of the resident sizes of this process and its children,
sampled every 50 ms (psutil).
"""

import os
import sys
import threading
import time

import numpy as np
import psutil

SEED = 20260701


def tile_block(y0, y1, x0, x1):
    """The block of rows y0..y1 and columns x0..x1 of the tile (band, y, x), float32, from a
    generator seeded by the block's corner: the NumPy route assembles the tile from the same
    blocks, so both routes see the same values and generate them at the same cost."""
    rng = np.random.default_rng([SEED, y0, x0])
    block = rng.uniform(0, 100, size=(3, y1 - y0, x1 - x0)).astype(np.float32)
    kind = rng.random((y1 - y0, x1 - x0))
    block[1, kind < 0.05] = np.nan
    block[:, (kind >= 0.05) & (kind < 0.07)] = 0
    return block


def grid(side, chunk):
    return tuple(min(chunk, side - start) for start in range(0, side, chunk))


class PeakMemory:
    def __init__(self):
        self.peak = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)

    def _sample(self):
        me = psutil.Process()
        while not self._stop.is_set():
            total = 0
            for p in [me] + me.children(recursive=True):
                try:
                    total += p.memory_info().rss
                except psutil.Error:
                    pass
            self.peak = max(self.peak, total)
            time.sleep(0.05)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()


def numpy_route(side, chunk):
    import xyzwsv

    start = time.perf_counter()
    tile = np.empty((3, side, side), dtype=np.float32)
    for y0 in range(0, side, chunk):
        for x0 in range(0, side, chunk):
            y1, x1 = min(y0 + chunk, side), min(x0 + chunk, side)
            tile[:, y0:y1, x0:x1] = tile_block(y0, y1, x0, x1)
    generated = time.perf_counter()
    r = xyzwsv.characterise(np.moveaxis(tile, 0, -1), fields=("lambda", "message"))
    mean = float(np.nanmean(r["lambda"]))
    clouds = int((r["message"] == xyzwsv.Message.MISSING_VALUE).sum())
    end = time.perf_counter()
    return end - start, end - generated, mean, clouds


def dask_route(side, chunk):
    import dask.array as dsa
    import xarray as xr
    from distributed import Client, LocalCluster

    import xyzwsv

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None, memory_limit=0) as cluster, Client(cluster):
        start = time.perf_counter()
        chunks = ((3,), grid(side, chunk), grid(side, chunk))

        def block(block_info=None):
            (_, _), (y0, y1), (x0, x1) = block_info[None]["array-location"]
            return tile_block(y0, y1, x0, x1)

        data = dsa.map_blocks(block, chunks=chunks, dtype=np.float32)
        da = xr.DataArray(data, dims=("band", "y", "x"), coords={"band": ["X", "Y", "Z"]})
        ds = xyzwsv.characterise_xarray(da, fields=("lambda", "message"))
        mean = ds["dominant_wavelength"].mean(skipna=True)
        clouds = (ds["message"] == int(xyzwsv.Message.MISSING_VALUE)).sum()
        mean, clouds = (float(v) for v in xr.Dataset({"m": mean, "c": clouds}).compute()
                        .to_array().values)
        seconds = time.perf_counter() - start
    return seconds, mean, int(clouds)


def main():
    side = int(sys.argv[1]) if len(sys.argv) > 1 else 10980
    chunk = int(sys.argv[2]) if len(sys.argv) > 2 else 2048
    print(f"tile {side} x {side} x 3 float32 ({3 * side * side * 4 / 2**30:.2f} GiB), "
          f"chunks of {chunk} x {chunk}; cores {len(os.sched_getaffinity(0))}; load average "
          f"{' '.join(f'{v:.2f}' for v in os.getloadavg())}")
    base = psutil.Process().memory_info().rss
    with PeakMemory() as memory:
        seconds, characterising, mean, clouds = numpy_route(side, chunk)
    print(f"NumPy, all cores:        {seconds:7.2f} s  (generation included; characterise and "
          f"the reductions {characterising:.2f} s), peak {memory.peak / 2**30:.2f} GiB (generation and tile included; before "
          f"{base / 2**30:.2f} GiB); mean lambda {mean:.6f}, clouds {clouds}")
    with PeakMemory() as memory:
        seconds_dask, mean_dask, clouds_dask = dask_route(side, chunk)
    print(f"xarray/dask, 2 workers:  {seconds_dask:7.2f} s  (generation included), peak "
          f"{memory.peak / 2**30:.2f} GiB (all processes); mean lambda {mean_dask:.6f}, "
          f"clouds {clouds_dask}")
    print(f"dask / NumPy time: {seconds_dask / seconds:.2f}; load average after "
          f"{' '.join(f'{v:.2f}' for v in os.getloadavg())}")


if __name__ == "__main__":
    main()
