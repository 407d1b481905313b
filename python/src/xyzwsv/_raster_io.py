"""Files of characterised rasters: the Forel-Ule map as a GeoTIFF with the FU colour table
(needs rasterio and rioxarray) and the whole Dataset as NetCDF with its CF attributes (needs
a NetCDF engine of xarray: netCDF4 or h5netcdf). Both keep the CRS and the transform that
:func:`characterise_xarray` kept from a rioxarray-opened raster, and both compute a
dask-backed Dataset block by block, never the whole raster at once.
"""

import os
from typing import Union

import numpy as np

from ._palette import FU_COLOURS
from ._tables import FIELD_KEYS

PathLike = Union[str, "os.PathLike[str]"]


def _variable_of(ds, key: str):
    """The variable of ds that holds the result ``key``, under whichever name it was asked
    for (``fu``, ``forel_ule_class``...)."""
    import xarray as xr

    if not isinstance(ds, xr.Dataset):
        raise TypeError(f"expected the xarray.Dataset of characterise_xarray(), not "
                        f"{type(ds).__name__}")
    names = [name for name in ds.data_vars if FIELD_KEYS.get(str(name)) == key]
    if not names:
        raise ValueError(f"the Dataset holds no {key!r} result (characterise_xarray(..., "
                         f"fields=...) must ask for it); its variables are {list(ds.data_vars)}")
    return ds[names[0]]


def write_fu_geotiff(ds, path: PathLike, *, blocksize: int = 512) -> None:
    """Write the Forel-Ule classes of ``ds`` as a GeoTIFF map (needs rasterio, rioxarray).

    Parameters
    ----------
    ds : xarray.Dataset
        A result of :func:`characterise_xarray` holding ``fu``, two-dimensional (y, x); its
        CRS and transform (rioxarray's ``spatial_ref``) go into the file.
    path : str or os.PathLike
        The file: one uint8 band, tiled (``blocksize`` square tiles), DEFLATE-compressed,
        with the FU colour table (:data:`FU_COLOURS`; class 0, "no class", is nodata and
        transparent). Written to a temporary name beside it and renamed when complete, so an
        interrupted write leaves no file under ``path``.
    """
    import rasterio
    import rioxarray  # noqa: F401 - the .rio accessor

    fu = _variable_of(ds, "fu")
    if fu.ndim != 2:
        raise ValueError(f"the fu map must be two-dimensional (y, x); it has dims {fu.dims}")
    if blocksize <= 0 or blocksize % 16:
        raise ValueError(f"blocksize must be a positive multiple of 16, not {blocksize}")
    fu = fu.transpose(fu.rio.y_dim, fu.rio.x_dim)
    height, width = fu.shape
    profile = dict(driver="GTiff", width=width, height=height, count=1, dtype="uint8",
                   nodata=0, tiled=True, blockxsize=blocksize, blockysize=blocksize,
                   compress="deflate", photometric="palette", crs=fu.rio.crs,
                   transform=fu.rio.transform(recalc=True))
    colours = {0: (0, 0, 0, 0)}
    colours.update({k: (*rgb, 255) for k, rgb in enumerate(FU_COLOURS, start=1)})
    path = os.fspath(path)
    partial = _partial_name(path)
    try:
        with rasterio.open(partial, "w", **profile) as out:
            out.write_colormap(1, colours)
            out.set_band_description(1, "fu")
            out.update_tags(1, long_name=fu.attrs.get("long_name", "Forel-Ule class"))
            for top, bottom in _strips(fu, blocksize):
                rows = np.asarray(fu[top:bottom].values)
                if rows.dtype.kind == "f":  # a map masked with .where(): NaN is no class
                    rows = np.nan_to_num(rows, nan=0)
                out.write(rows.astype(np.uint8), 1, window=((top, bottom), (0, width)))
        os.replace(partial, path)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


def _strips(fu, blocksize: int):
    """(top, bottom) row ranges to write: a dask-backed map's chunk rows, so that each chunk is
    computed once, else strips of blocksize rows."""
    if fu.chunks is not None:
        edges = np.cumsum((0,) + tuple(fu.chunks[0]))
    else:
        edges = np.append(np.arange(0, fu.shape[0], blocksize), fu.shape[0])
    return list(zip(edges[:-1].tolist(), edges[1:].tolist()))


def write_netcdf(ds, path: PathLike, *, engine=None) -> None:
    """Write ``ds`` as NetCDF-4 with its CF attributes, every variable compressed (needs
    netCDF4 or h5netcdf). The CRS (``spatial_ref`` with its ``crs_wkt``) and each variable's
    ``grid_mapping`` go with it; a dask-backed Dataset is computed chunk by chunk while it is
    written. Written to a temporary name beside ``path`` and renamed when complete."""
    import xarray as xr

    if not isinstance(ds, xr.Dataset):
        raise TypeError(f"write_netcdf() takes an xarray.Dataset, not {type(ds).__name__}")
    if engine is None:
        engine = _netcdf_engine()
    compression = ({"zlib": True, "complevel": 4} if engine == "netcdf4"
                   else {"compression": "gzip"})
    encoding = {name: dict(compression) for name in ds.data_vars}
    path = os.fspath(path)
    partial = _partial_name(path)
    try:
        ds.assign_attrs(Conventions="CF-1.8").to_netcdf(partial, engine=engine,
                                                         encoding=encoding)
        os.replace(partial, path)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


def _netcdf_engine() -> str:
    import importlib.util

    for module, engine in (("netCDF4", "netcdf4"), ("h5netcdf", "h5netcdf")):
        if importlib.util.find_spec(module) is not None:
            return engine
    raise ImportError("writing NetCDF needs netCDF4 or h5netcdf (Debian: python3-netcdf4)")


def _partial_name(path: str) -> str:
    """A temporary name in the directory of path (so that the rename stays on its disk)."""
    folder, name = os.path.split(path)
    return os.path.join(folder, f".{name}.{os.getpid()}.partial")
