"""characterise_xarray(): tristimulus rasters (or a sensor's band reflectances) to a Dataset,
lazy on dask: one call of the compiled loop per chunk, on any scheduler, distributed included.
xarray is imported on the first call, not with the package.

>>> import numpy as np, xarray as xr
>>> da = xr.DataArray(np.array([[40.0, 50], [20, 50], [60, 50]]), dims=("band", "pixel"),
...                   coords={"band": ["x", "y", "z"]})
>>> characterise_xarray(da, fields="lambda")["lambda"].round(4).values.tolist()
[-554.4362, nan]
"""

from typing import Iterable, Optional, Union

import numpy as np

from . import _engine
from ._arrays import check_real_dtype, fill_masked, thread_count
from ._characterise import characterise_checked
from ._reference import White, colour_reference, reference_attrs, refuse_sensor_reference
from ._tables import (DTYPES, LONG_NAMES, MESSAGE_NAMES, MESSAGES, SENSORS, UNITS, band_list,
                      requested_fields, sensor_name)
from ._palette import FU_COLOURS, fu_hex_colours
from ._sensor import check_bands_of

_BAND_LABELS = ("X", "Y", "Z")


def _characterise_block(block, names, raw, threads, sensor, bands, reference):
    """The results of one block (last axis X, Y, Z, or with bands the sensor's band
    reflectances) in the order of names; a module-level function, so that dask can send it
    (and the reference, which pickles as what made it) to worker processes."""
    result = characterise_checked(fill_masked(block), names, raw, threads, sensor, reference,
                                  bands=bands)
    planes = tuple(result[name] for name in names)
    return planes if len(planes) > 1 else planes[0]


def _bands_in_order(da, dim: str):
    """da with the bands along dim as X, Y, Z: by the coordinate's labels when they are X, Y
    and Z in either letter case, else in their order. A coordinate that names some of X, Y, Z
    but not exactly those three is refused: it would be read in the wrong order."""
    if dim not in da.coords:
        return da
    labels = [v.item() if hasattr(v, "item") else v for v in da.coords[dim].values]
    upper = [label.upper() if isinstance(label, str) else None for label in labels]
    named = [label for label in upper if label in _BAND_LABELS]
    if sorted(named) == sorted(_BAND_LABELS) and len(labels) == 3:
        return da.isel({dim: [upper.index(band) for band in _BAND_LABELS]})
    if named:
        raise ValueError(f"the labels of {dim!r} are {labels}: either exactly 'X', 'Y', 'Z' "
                         "(any order, either case) or labels that are none of them (then the "
                         "order counts)")
    return da


def _check_sensor_coordinate(da, dim: str, sensor: str) -> None:
    """The band coordinate of dim against the sensor's bands: numbers are wavelengths in nm;
    texts name a band by the number they hold. Without a coordinate, or with labels that name
    no wavelength ("B2", "B3"...), the bands are taken in their order."""
    if dim not in da.coords:
        return
    values = da.coords[dim].values
    if values.dtype.kind in "iuf":
        check_bands_of(sensor, values)
        return
    # A label names a band as a header of xyzwsv-cli batch --sensor does ("Rrs_443",
    # "B412.5", "Oa02_412,5"): the engine's one rule, NaN for a label that names none.
    named = [_engine.band_wavelength(label.encode("utf-8", "surrogatepass"))
             if isinstance(label, str) else np.nan for label in values.tolist()]
    if not np.isnan(named).all():
        try:
            check_bands_of(sensor, named)
        except ValueError:
            raise ValueError(f"the labels of {dim!r} are {values.tolist()}; {sensor} has bands at "
                             f"{band_list(SENSORS[sensor])} (in this order, each within 1 nm)"
                             ) from None


def characterise_xarray(da, dim: str = "band", *, fields: Union[None, str, Iterable[str]] = None,
                        raw: bool = False, threads: Optional[int] = None,
                        sensor: Optional[str] = None, white: White = "E", observer: int = 2):
    """Characterise a DataArray of tristimulus values along ``dim`` (needs xarray).

    Parameters
    ----------
    da : xarray.DataArray
        X, Y, Z along the dimension ``dim`` (length 3, at any axis position: band-first
        rasters as read from a GeoTIFF work as they are). When ``dim`` has coordinate labels
        "X", "Y", "Z" (in either letter case) they name the bands in any order; labels that
        are none of them (band numbers 1, 2, 3) leave the bands in their order. A
        dask-backed array stays lazy; masked values (of masked chunks) are missing values.
    dim : str, default "band"
    fields, raw
        As for :func:`characterise`.
    threads : int, optional
        Threads per chunk. Default: all cores for a NumPy-backed array; 1 for a dask-backed
        one, whose scheduler already runs chunks side by side.
    sensor : str, optional
        A name of :data:`SENSORS`: then ``dim`` holds the sensor's band reflectances in band
        order instead of X, Y, Z (turned into X, Y, Z and characterised in one pass per
        chunk, as :func:`sensor_xyz` and :func:`characterise` would), ``alpha`` is the corrected
        hue angle and ``fu`` its Forel-Ule class. A numeric coordinate along ``dim`` gives the
        band centres in nm, labels such as "Rrs_443" name them; either must be the sensor's
        bands in order, each within 1 nm, or a ValueError says which are expected. Without a
        coordinate (or with labels naming no wavelength, "B2", "B3") the order counts.
    white, observer
        As for :func:`characterise`: the white point (a name of :data:`WHITE_POINTS` or
        (x, y)) and the observer (2 or 10); one reference serves every chunk.

    Returns
    -------
    xarray.Dataset
        One variable per result. With ``fields`` each is named as asked (a key such as
        ``lambda``, its column name ``dominant_wavelength`` or an alias: ``ds["lambda"]``
        after ``fields="lambda"``); without, by :data:`COLUMN_NAMES` (``dominant_wavelength``,
        ``chromaticity_x``..., never ``x`` or ``y``). Each variable carries its own
        attributes, never the input's (a reflectance's ``units`` would be wrong on a hue; of
        the input's attributes those that describe the scene, such as ``title``, stay on the
        Dataset, those that describe its values, such as ``units``, do not):
        ``long_name`` and ``units``; ``message`` holds the codes with CF ``flag_values`` and
        ``flag_meanings`` (the texts, in English, are :data:`MESSAGES`); ``fu`` has
        ``flag_values`` 0 to 21 with ``flag_meanings`` and the display colours of the classes
        in ``fu_colours`` ("#rrggbb" of :data:`FU_COLOURS`). The input's coordinates (other
        than those along ``dim``) are kept, so is a rioxarray raster's CRS and transform (its
        ``spatial_ref`` coordinate, named by each variable's ``grid_mapping``). Dask-backed
        input gives dask-backed variables, computed chunk by chunk; the values do not depend
        on the chunking. The accessor ``da.xyzwsv.characterise(dim)`` does the same.
        With another white point or observer than E and 2 degrees, the Dataset's attributes
        name them: ``white_point`` (the name, or "x=0.31270 y=0.32900"), ``white_point_xy``
        (x, y) and ``observer`` (2 or 10); without them the reference is E with 2 degrees.
    """
    import xarray as xr

    if not isinstance(da, xr.DataArray):
        raise TypeError(f"characterise_xarray() takes an xarray.DataArray, not "
                        f"{type(da).__name__} (a Dataset of bands: ds.to_array(dim))")
    if dim not in da.dims:
        raise ValueError(f"the DataArray has no dimension {dim!r}; its dimensions are {da.dims}")
    sensor = sensor_name(sensor)
    reference = colour_reference(white, observer)
    refuse_sensor_reference(sensor, reference)
    if sensor is not None and da.sizes[dim] != len(SENSORS[sensor]):
        raise ValueError(f"{sensor} has {len(SENSORS[sensor])} bands "
                         f"({band_list(SENSORS[sensor])}); dimension {dim!r} has "
                         f"{da.sizes[dim]}")
    if sensor is None and da.sizes[dim] != 3:
        raise ValueError(f"dimension {dim!r} must hold the three bands X, Y, Z; it has "
                         f"{da.sizes[dim]}")
    check_real_dtype(da.dtype, "the DataArray")
    requested = requested_fields(fields)
    names = tuple(key for key, _ in requested)
    lazy = da.chunks is not None
    if threads is None and lazy:
        threads = 1  # the scheduler runs the chunks side by side
    threads = thread_count(threads)

    variables = [variable for _, variable in requested]
    taken = set(map(str, da.dims)) | {str(c) for c in da.coords if dim not in da.coords[c].dims}
    clashes = sorted(set(variables) & taken)
    if clashes:
        raise ValueError(f"result names {clashes} are also dimensions or coordinates of the input")

    if sensor is None:
        da = _bands_in_order(da, dim)
    else:
        _check_sensor_coordinate(da, dim, sensor)
    if lazy:
        da = da.chunk({dim: -1})  # the bands of a pixel in one chunk
    # The chunks' results are plain arrays, whatever the input's chunks are (masked ones too).
    meta = tuple(np.empty((0,) * (da.ndim - 1), dtype=DTYPES[name]) for name in names)
    planes = xr.apply_ufunc(
        _characterise_block, da,
        input_core_dims=[[dim]],
        output_core_dims=[[] for _ in names],
        dask="parallelized",
        kwargs=dict(names=names, raw=bool(raw), threads=threads, sensor=sensor,
                    bands=sensor is not None, reference=reference),
        keep_attrs=False,
        dask_gufunc_kwargs=dict(meta=meta if len(meta) > 1 else meta[0]),
    )
    if len(names) == 1:
        planes = (planes,)
    kept = {key: value for key, value in da.attrs.items() if key not in _VALUE_ATTRS}
    dataset = xr.Dataset({variable: plane for variable, plane in zip(variables, planes)},
                         attrs={**kept, **reference_attrs(reference)})
    grid_mapping = _grid_mapping(da)
    for name, variable in zip(names, variables):
        attrs = result_attrs(name)
        if grid_mapping is not None:
            attrs["grid_mapping"] = grid_mapping
        dataset[variable].attrs = attrs
    return dataset


# Attributes that describe the input's values (CF's, and those rioxarray reads from a raster):
# a reflectance's units or fill value said of a hue angle would be false. The rest of the
# input's attributes (title, history, platform...) describe the scene and are kept.
_VALUE_ATTRS = frozenset((
    "units", "long_name", "standard_name", "description", "valid_min", "valid_max",
    "valid_range", "_FillValue", "missing_value", "scale_factor", "add_offset", "flag_values",
    "flag_masks", "flag_meanings", "grid_mapping", "coordinates", "ancillary_variables",
    "cell_methods", "nodatavals", "scales", "offsets", "_Unsigned", "wavelength",
    "radiation_wavelength", "actual_range"))


def result_attrs(name: str) -> dict:
    """The attributes of the result ``name`` (a key of RESULT_FIELDS), CF style: what it is
    and its units; the codes of ``message`` and the classes of ``fu`` as flags."""
    attrs = {"long_name": LONG_NAMES[name]}
    if UNITS[name]:
        attrs["units"] = UNITS[name]
    if name == "message":
        attrs["flag_values"] = np.arange(len(MESSAGE_NAMES), dtype=DTYPES[name])
        attrs["flag_meanings"] = " ".join(MESSAGE_NAMES)
        attrs["comment"] = "; ".join(f"{code}: {text or 'characterised'}"
                                     for code, text in enumerate(MESSAGES))
    if name == "fu":
        attrs["flag_values"] = np.arange(len(FU_COLOURS) + 1, dtype=DTYPES[name])
        attrs["flag_meanings"] = " ".join(["no_class"] + [f"FU{k}" for k in
                                                          range(1, len(FU_COLOURS) + 1)])
        attrs["fu_colours"] = " ".join(fu_hex_colours())
    return attrs


def _grid_mapping(da) -> Optional[str]:
    """The name of the coordinate that holds the input's CRS and transform (rioxarray's
    ``spatial_ref``, or what the input's ``grid_mapping`` names), if the output keeps it."""
    name = da.encoding.get("grid_mapping", da.attrs.get("grid_mapping", "spatial_ref"))
    return name if name in da.coords and not da.coords[name].dims else None
