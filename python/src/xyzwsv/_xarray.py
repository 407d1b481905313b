"""characterise_xarray: tristimulus rasters to a Dataset, lazy on dask (one call of the
compiled loop per chunk, on any scheduler, distributed included)."""

import numpy as np
import xarray as xr

from . import (COLUMN_NAMES, MESSAGES, _DTYPE, _KIND, _LONG_NAMES,
               _MESSAGE_TABLE, _UNITS, _field_names, _thread_count, characterise)

_BAND_LABELS = ("X", "Y", "Z")


def _characterise_block(block, names, raw, threads):
    """The results of one block (last axis X, Y, Z) in the order of names; a module-level
    function, so that dask can send it to worker processes."""
    result = characterise(block, fields=names, raw=raw, threads=threads)
    planes = tuple(result[name] for name in names)
    return planes if len(planes) > 1 else planes[0]


def _bands_in_order(da: xr.DataArray, dim: str) -> xr.DataArray:
    """da with the bands along dim as X, Y, Z: by the coordinate's labels when they are
    exactly X, Y and Z, else in their order. A coordinate that names some of X, Y, Z but not
    exactly those three is refused: it would be read in the wrong order."""
    if dim not in da.coords:
        return da
    labels = [v.item() if hasattr(v, "item") else v for v in da.coords[dim].values]
    named = [label for label in labels if isinstance(label, str) and label in _BAND_LABELS]
    if sorted(named) == sorted(_BAND_LABELS) and len(labels) == 3:
        return da.sel({dim: list(_BAND_LABELS)})
    if named:
        raise ValueError(f"the labels of {dim!r} are {labels}: either exactly 'X', 'Y', 'Z' "
                         "(any order) or labels that are none of them (then the order counts)")
    return da


def characterise_xarray(da, dim, *, fields, raw, threads):
    if not isinstance(da, xr.DataArray):
        raise TypeError(f"characterise_xarray() takes an xarray.DataArray, not "
                        f"{type(da).__name__} (a Dataset of bands: ds.to_array(dim))")
    if dim not in da.dims:
        raise ValueError(f"the DataArray has no dimension {dim!r}; its dimensions are {da.dims}")
    if da.sizes[dim] != 3:
        raise ValueError(f"dimension {dim!r} must hold the three bands X, Y, Z; it has "
                         f"{da.sizes[dim]}")
    if da.dtype.kind not in "biuf":
        raise ValueError(f"the DataArray must hold real numbers, not {da.dtype}")
    names = _field_names(fields)
    lazy = da.chunks is not None
    if threads is None and lazy:
        threads = 1  # the scheduler runs the chunks side by side
    threads = _thread_count(threads)

    variables = [COLUMN_NAMES[name] for name in names]
    taken = set(map(str, da.dims)) | {str(c) for c in da.coords if dim not in da.coords[c].dims}
    clashes = sorted(set(variables) & taken)
    if clashes:
        raise ValueError(f"result names {clashes} are also dimensions or coordinates of the input")

    da = _bands_in_order(da, dim)
    if lazy:
        da = da.chunk({dim: -1})  # the three bands of a pixel in one chunk
    planes = xr.apply_ufunc(
        _characterise_block, da,
        input_core_dims=[[dim]],
        output_core_dims=[[] for _ in names],
        dask="parallelized",
        output_dtypes=[np.dtype(_DTYPE[_KIND[name]]) for name in names],
        kwargs=dict(names=names, raw=bool(raw), threads=threads),
        keep_attrs=False,
    )
    if len(names) == 1:
        planes = (planes,)
    dataset = xr.Dataset({variable: plane for variable, plane in zip(variables, planes)},
                         attrs=dict(da.attrs))
    for name, variable in zip(names, variables):
        attrs = {"long_name": _LONG_NAMES[name]}
        if _UNITS[name]:
            attrs["units"] = _UNITS[name]
        if name == "message":
            attrs["flag_values"] = np.arange(len(MESSAGES), dtype=np.uint8)
            attrs["flag_meanings"] = " ".join(m[0] for m in _MESSAGE_TABLE)
        dataset[variable].attrs = attrs
    return dataset
