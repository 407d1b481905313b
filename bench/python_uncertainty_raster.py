#!/usr/bin/python3
"""Per-pixel Forel-Ule class probabilities of a raster through xyzwsv.uncertainty on dask:
wall time for the whole map and the pixels per second.

A benchmark, not a test: it reports, it does not judge.

Usage (after scripts/test-python.sh has installed the package into build/python-venv):

    build/python-venv/bin/python bench/python_uncertainty_raster.py [SIDE] [CHUNK] [METHOD]

SIDE x SIDE pixels (default 1000) of X, Y, Z of water colours (a blue and a brown water
mixed in a random proportion per pixel, fixed seed), each with a standard uncertainty of 1 %
of its values (a radiometric calibration), in chunks of CHUNK x CHUNK (default 250), with
METHOD "linear" (default) or "auto" (Monte Carlo where the linear method is not valid, which
near class limits is common: slow). The dask graph is computed with the threaded scheduler;
the C++ engine uses one thread per block.
"""

import sys
import time

import numpy as np


def main():
    side = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    chunk = int(sys.argv[2]) if len(sys.argv) > 2 else 250
    method = sys.argv[3] if len(sys.argv) > 3 else "linear"
    import dask
    import dask.array as da
    import xyzwsv

    rng = np.random.default_rng(20261217)
    blue = np.array([14.0, 16.0, 30.0])
    brown = np.array([22.0, 20.0, 9.0])
    share = rng.random((side, side, 1))
    xyz = blue * (1 - share) + brown * share
    cov = np.zeros((side, side, 3, 3))
    for k in range(3):
        cov[..., k, k] = (0.01 * xyz[..., k]) ** 2
    lazy = xyzwsv.uncertainty(da.from_array(xyz, chunks=(chunk, chunk, 3)),
                              da.from_array(cov, chunks=(chunk, chunk, 3, 3)),
                              method=method, threads=1)
    start = time.perf_counter()
    with dask.config.set(scheduler="threads"):
        probabilities, likely = dask.compute(lazy["fu_probability"], lazy["fu_likely"])
    seconds = time.perf_counter() - start
    print(f"{side} x {side} pixels, chunks {chunk}, method {method}: {seconds:.2f} s, "
          f"{side * side / seconds:,.0f} pixels/s; classes {np.unique(likely).tolist()}, "
          f"probabilities sum to 1: {np.allclose(probabilities.sum(axis=-1), 1)}")


if __name__ == "__main__":
    main()
