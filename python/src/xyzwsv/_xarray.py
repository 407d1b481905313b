"""characterise_xarray: tristimulus rasters to a Dataset, lazy on dask (one call of the
compiled loop per chunk, on any scheduler, distributed included)."""

import re

import numpy as np
import xarray as xr

from . import (COLUMN_NAMES, MESSAGES, SENSORS, _DTYPE, _KIND, _LONG_NAMES, _MESSAGE_TABLE,
               _UNITS, _field_names, _sensor_name, _thread_count, characterise,
               check_sensor_bands, sensor_xyz)

_BAND_LABELS = ("X", "Y", "Z")


def _characterise_block(block, names, raw, threads, sensor=None):
    """The results of one block (last axis X, Y, Z, or the sensor's bands) in the order of
    names; a module-level function, so that dask can send it to worker processes."""
    if sensor is not None:
        block = sensor_xyz(block, sensor, threads=threads)
    result = characterise(block, fields=names, raw=raw, threads=threads, sensor=sensor)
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


# A label names a band by its first number of at least three digits, with an optional decimal
# part ("Rrs_443", "B412.5", "Oa02_412,5"), as xyzwsv-cli batch --sensor reads a header.
_BAND_LABEL = re.compile(r"(?<![0-9])([0-9]{3,})(?:[.,]([0-9]+))?")


def _check_sensor_coordinate(da: xr.DataArray, dim: str, sensor: str) -> None:
    """The band coordinate of dim against the sensor's bands: numbers are wavelengths in nm;
    texts name a band by the number they hold. Without a coordinate, or with labels that name
    no wavelength ("B2", "B3"...), the bands are taken in their order."""
    if dim not in da.coords:
        return
    values = da.coords[dim].values
    if values.dtype.kind in "iuf":
        check_sensor_bands(sensor, values)
        return
    named = []
    for label in values.tolist():
        match = _BAND_LABEL.search(label) if isinstance(label, str) else None
        named.append(float(match.group(1) + "." + (match.group(2) or "0")) if match else np.nan)
    if not np.isnan(named).all():
        try:
            check_sensor_bands(sensor, named)
        except ValueError:
            raise ValueError(f"the labels of {dim!r} are {values.tolist()}; {sensor} has bands at "
                             f"{', '.join(f'{v:g}' for v in SENSORS[sensor])} nm (in this order, "
                             "each within 1 nm)") from None


def characterise_xarray(da, dim, *, fields, raw, threads, sensor=None):
    if not isinstance(da, xr.DataArray):
        raise TypeError(f"characterise_xarray() takes an xarray.DataArray, not "
                        f"{type(da).__name__} (a Dataset of bands: ds.to_array(dim))")
    if dim not in da.dims:
        raise ValueError(f"the DataArray has no dimension {dim!r}; its dimensions are {da.dims}")
    sensor = _sensor_name(sensor)
    if sensor is not None and da.sizes[dim] != len(SENSORS[sensor]):
        raise ValueError(f"{sensor} has {len(SENSORS[sensor])} bands "
                         f"({', '.join(f'{v:g}' for v in SENSORS[sensor])} nm); dimension "
                         f"{dim!r} has {da.sizes[dim]}")
    if sensor is None and da.sizes[dim] != 3:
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

    if sensor is None:
        da = _bands_in_order(da, dim)
    else:
        _check_sensor_coordinate(da, dim, sensor)
    if lazy:
        da = da.chunk({dim: -1})  # the three bands of a pixel in one chunk
    planes = xr.apply_ufunc(
        _characterise_block, da,
        input_core_dims=[[dim]],
        output_core_dims=[[] for _ in names],
        dask="parallelized",
        output_dtypes=[np.dtype(_DTYPE[_KIND[name]]) for name in names],
        kwargs=dict(names=names, raw=bool(raw), threads=threads, sensor=sensor),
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
