"""Colour characterisation after Zarev on NumPy arrays, pandas tables and xarray/dask rasters,
with the exact engine of xyzwsv.

From the tristimulus values X, Y, Z of a colour (white point E, Y of the ideal white = 100)
the package computes the chromaticity x, y, the dominant wavelength (for purples the
complementary wavelength, written negative), the boundary point of the hue on the CIE 1931
spectral locus closed by the purple line, the luminances yS and yV, the white, black and
full-colour contents W, S, V (W + S + V = 1), and the excitation and colorimetric purities
pe and pc, and for water colour the hue angle alpha around E and its Forel-Ule class fu.
Every number is bit for bit what the window and ``xyzwsv-cli`` compute: the same C++ code,
compiled with the same floating-point flags.

Water colour: alpha = atan2(y - 1/3, x - 1/3) in degrees, [0, 360), 0 towards red and
counter-clockwise; fu is the class 1 (indigo blue) to 21 (brown) of the Forel-Ule scale
of 2013 whose hue-angle limits contain alpha, 0 meaning no class (a hue above 232 degrees, a
violet or purple that no natural water has, or no hue at all). Satellite band reflectances
go through :func:`sensor_xyz` and ``characterise(xyz, sensor=NAME)``, which corrects alpha by
the sensor's published polynomial before classing it; a measured spectrum goes through
:func:`spectrum_to_xyz` (the CIE 1931 observer itself) and needs no correction.

Undefined is NaN: every number of a colour that could not be characterised (``ok`` False:
invalid input, zero luminance, no boundary hit, or a missing value, i.e. a NaN in X, Y or
Z), the wavelength, boundary point and hue angle alpha of an achromatic colour, and yV where
there is no full colour; fu is 0 wherever alpha is NaN. ``raw=True`` gives the engine's
record values (0 and -1 placeholders) instead.
Messages are one-byte codes: ``MESSAGES[code]`` is the text, :class:`Message` names them.

Functions
---------
characterise(XYZ, *, fields=None, raw=False, threads=None, sensor=None)
    Arrays of shape (..., 3) to a dict of result arrays of shape (...), on every core.
sensor_xyz(rrs, sensor, axis=-1)
    Band reflectances of a satellite sensor (a name of SENSORS) to X, Y, Z, shape (..., 3).
check_sensor_bands(sensor, wavelengths)
    ValueError unless the wavelengths are the sensor's bands in order, each within 1 nm.
spectrum_to_xyz(wavelengths, values, kind="reflectance", axis=-1)
    Spectra (one, a table, a hyperspectral cube) to X, Y, Z, shape (..., 3), on every core.
characterise_frame(df, columns=("X", "Y", "Z"))
    A pandas DataFrame to a DataFrame of results with the same index (needs pandas).
characterise_xarray(da, dim="band", sensor=None), or da.xyzwsv.characterise(dim)
    A DataArray with X, Y, Z (or a sensor's bands) along dim to a Dataset; lazy on dask
    (needs xarray).
message_texts(codes)
    The texts of message codes.
report(X, Y, Z)
    The window's lines for "Berechnen" (German, as the program prints them).
reference_tests()
    The 93 lines of "Test Tab. I/II" (Zarev's published tables beside the engine's values).
wavelength_chromaticity(lam)
    Chromaticity of wavelengths on the closed colour boundary, shape (..., 2).
full_colour_luminance(lam)
    Luminance yV of the full colour of each wavelength's hue.

Example
-------
>>> import numpy as np, xyzwsv
>>> r = xyzwsv.characterise(np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60], [50, 50, 50]]))
>>> r["lambda"].round(4).tolist(), r["V"].round(4).tolist()
([561.1, -554.4362, nan], [0.833, 0.4645, 0.0])
>>> [xyzwsv.Message(code).name for code in r["message"]]
['NONE', 'NONE', 'ACHROMATIC']
>>> rrs = [0.04376, 0.02783, 0.02534, 0.0208, 0.01462, 0.00549, 0.00041, 0.00161, 0.00164,
...        0.00179, 0.00153]  # Sentinel-3 OLCI, clear blue water
>>> w = xyzwsv.characterise(xyzwsv.sensor_xyz(rrs, "OLCI"), sensor="OLCI")
>>> round(float(w["alpha"]), 2), int(w["fu"])
(221.77, 2)
"""

from __future__ import annotations

import enum
import numbers
import os
import sys
import warnings
from typing import Dict, Iterable, List, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _engine

__all__ = [
    "characterise",
    "characterise_frame",
    "characterise_xarray",
    "message_texts",
    "report",
    "reference_tests",
    "wavelength_chromaticity",
    "full_colour_luminance",
    "sensor_xyz",
    "check_sensor_bands",
    "spectrum_to_xyz",
    "SENSORS",
    "RESULT_FIELDS",
    "COLUMN_NAMES",
    "MESSAGES",
    "Message",
]

from importlib.metadata import PackageNotFoundError, version as _version

try:
    __version__ = _version("xyzwsv")
except PackageNotFoundError:  # imported from a build directory without metadata
    __version__ = "unknown"

# The result fields and the messages come from the compiled core, each from one table there.
_FIELDS = tuple(_engine.fields())  # (key, kind, column name, units, long name)
_MESSAGE_TABLE = tuple(_engine.messages())  # (identifier, text, has a hue)

#: Keys of the dict that :func:`characterise` returns, in the order of ``xyzwsv-cli batch``.
RESULT_FIELDS: Tuple[str, ...] = tuple(f[0] for f in _FIELDS)

#: Name of each result in a DataFrame or Dataset: no Python keyword (``lambda``) and no clash
#: with a raster's ``x`` and ``y`` dimensions.
COLUMN_NAMES: Dict[str, str] = {f[0]: f[2] for f in _FIELDS}

#: The sensors of the water-colour route: name -> band centre wavelengths in nm, in band order.
SENSORS: Dict[str, Tuple[float, ...]] = {name: tuple(bands) for name, bands in _engine.sensors()}

#: Every text a row's message can hold; a message code is a position in this tuple.
MESSAGES: Tuple[str, ...] = tuple(m[1] for m in _MESSAGE_TABLE)

#: The message codes by name: ``Message.ACHROMATIC``, ``Message.MISSING_VALUE``...
Message = enum.IntEnum("Message", [(m[0].upper(), code) for code, m in enumerate(_MESSAGE_TABLE)],
                       module=__name__)
Message.__doc__ = "Message codes of the results; the texts are MESSAGES[code]."

_KIND = {f[0]: f[1] for f in _FIELDS}
_DTYPE = {"real": np.float64, "flag": np.bool_, "message": np.uint8, "class": np.uint8}
_UNITS = {f[0]: f[3] for f in _FIELDS}
_LONG_NAMES = {f[0]: f[4] for f in _FIELDS}
# Rows converted to float64 at a time when the input has another dtype.
_BLOCK_ROWS = 1 << 18
# float32 and float64 go to the compiled loop as they are; other dtypes are converted.
_NATIVE_DTYPES = (np.dtype(np.float64), np.dtype(np.float32))
_MESSAGE_OBJECTS = np.array(MESSAGES, dtype=object)
_MAX_THREADS = 1 << 16

_Real = Union[float, int, numbers.Real]


def message_texts(codes: npt.ArrayLike) -> np.ndarray:
    """The texts of message codes (an object array of the few str of :data:`MESSAGES`)."""
    c = np.asarray(codes)
    if c.dtype.kind not in "iu":
        raise TypeError(f"message codes must be integers, not {c.dtype}")
    if c.size and (c.min() < 0 or c.max() >= len(MESSAGES)):
        raise ValueError(f"message codes lie in 0..{len(MESSAGES) - 1}")
    return _MESSAGE_OBJECTS[c]


def _available_cores() -> int:
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def _thread_count(threads: Optional[int]) -> int:
    if threads is None:
        return _available_cores()
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads must be a whole number or None, not {type(threads).__name__}")
    if threads < 1:
        raise ValueError(f"threads must be at least 1, got {threads}")
    return int(min(threads, _MAX_THREADS))


def _field_names(fields: Union[None, str, Iterable[str]]) -> Tuple[str, ...]:
    if fields is None:
        return RESULT_FIELDS
    names = (fields,) if isinstance(fields, str) else tuple(fields)
    unknown = [n for n in names if n not in _KIND]
    if unknown:
        raise ValueError(f"unknown result fields {unknown}; the fields are {RESULT_FIELDS}")
    if len(set(names)) != len(names):
        raise ValueError(f"fields named twice: {names}")
    if not names:
        raise ValueError("fields: ask for at least one result")
    return names


def _row_views(a: np.ndarray):
    """Yields (first row, rows as an (m, n) array, n = a.shape[-1]) over all rows of a, in C
    order, without copying: one view when the leading axes merge (any strides), else one view
    per last leading axis."""
    lead = a.shape[:-1]
    width = a.shape[-1]
    if len(lead) <= 1:
        yield 0, a.reshape(-1, width)  # always a view for 1 or 2 dimensions
        return
    flat = a.view()
    try:
        flat.shape = (-1, width)  # refuses instead of copying
    except AttributeError:
        per_view = lead[-1]
        for idx in np.ndindex(*lead[:-1]):
            yield int(np.ravel_multi_index(idx, lead[:-1])) * per_view, a[idx]
        return
    yield 0, flat


def _blocks(a: np.ndarray):
    """(first row, (m, n) float64 or float32 rows) over all rows of a; other dtypes are
    converted to float64 one block of _BLOCK_ROWS rows at a time."""
    step = max(1, _BLOCK_ROWS * 3 // max(1, a.shape[-1]))  # the same bytes for wide rows
    for first, rows in _row_views(a):
        if rows.dtype in _NATIVE_DTYPES and rows.dtype.isnative:
            yield first, rows
            continue
        for start in range(0, rows.shape[0], step):
            yield first + start, np.asarray(rows[start:start + step], dtype=np.float64)


def _as_tristimulus_array(XYZ: npt.ArrayLike) -> np.ndarray:
    dask_backed = getattr(XYZ, "chunks", None) is not None and (hasattr(XYZ, "dask") or
                                                                 hasattr(XYZ, "dims"))
    if dask_backed:  # a dask array, or a DataArray holding one
        raise TypeError("characterise() would compute a dask array at once into memory; "
                        "characterise_xarray() (or dask's map_blocks) keeps it lazy")
    try:
        a = np.asarray(XYZ)
    except ValueError as error:  # ragged nested sequences
        raise ValueError(f"XYZ must be a regular array of shape (..., 3): {error}") from None
    if a.dtype.kind == "O":  # e.g. a list of Fractions or Decimals
        try:
            a = a.astype(np.float64)
        except (TypeError, ValueError, OverflowError):
            raise ValueError("XYZ must hold real numbers") from None
    elif a.dtype.kind not in "biuf":
        raise ValueError(f"XYZ must hold real numbers, not {a.dtype}")
    if a.ndim == 0 or a.shape[-1] != 3:
        raise ValueError(
            f"XYZ must have shape (..., 3) with X, Y, Z on the last axis; got shape {a.shape}")
    return a


def _sensor_name(sensor: Optional[str]) -> Optional[str]:
    if sensor is None:
        return None
    if not isinstance(sensor, str):
        raise TypeError(f"sensor must be a sensor's name or None, not {type(sensor).__name__}")
    if sensor not in SENSORS:
        raise ValueError(f"unknown sensor {sensor!r}; the sensors are {', '.join(SENSORS)}")
    return sensor


def characterise(XYZ: npt.ArrayLike, *, fields: Union[None, str, Iterable[str]] = None,
                 raw: bool = False, threads: Optional[int] = None,
                 sensor: Optional[str] = None) -> Dict[str, np.ndarray]:
    """Characterise colours given by their tristimulus values.

    Parameters
    ----------
    XYZ : array_like, shape (..., 3)
        X, Y, Z on the last axis (white point E, Y of the ideal white = 100). Any real
        dtype (float32 and float64 are read in place); a single colour is a row of shape (3,).
    fields : str or iterable of str, optional
        The results to compute and return (names of :data:`RESULT_FIELDS`); all by default.
        A map of the dominant wavelength needs only ``fields=("lambda",)``.
    raw : bool, default False
        False: every number that is undefined for a row is NaN (see Notes). True: every
        number is the engine's record value bit for bit, placeholders included, as
        ``xyzwsv-cli batch`` prints it.
    threads : int, optional
        Threads to compute on; all available cores by default. The results are identical for
        every thread count. The interpreter lock is released while the engine runs.
    sensor : str, optional
        The satellite sensor whose bands gave X, Y, Z (:func:`sensor_xyz`, a name of
        :data:`SENSORS`): ``alpha`` is then the hue angle corrected by the sensor's
        polynomial and ``fu`` the class of the corrected angle. Every other result is the
        same as without it. None (default): X, Y, Z measured or from a full spectrum.

    Returns
    -------
    dict of str to ndarray, each of shape ``XYZ.shape[:-1]``, in the order asked for
        ``ok`` (bool): the colour was characterised (possibly with a note in ``message``).
        ``x``, ``y``: chromaticity.
        ``lambda``: dominant wavelength in nm; for purples minus the complementary one.
        ``purple`` (bool): the hue meets the purple line.
        ``edgeX``, ``edgeY``: boundary point of the hue on the spectral locus closed by
        the purple line.
        ``yS``: luminance of the boundary colour's share; ``yV``: luminance of the hue's
        full colour (both with Y of the ideal white = 100).
        ``W``, ``S``, ``V``: white, black and full-colour content, W + S + V = 1.
        ``pe``: excitation purity |F - E| / |R - E| (> 1 outside the spectral locus).
        ``pc``: colorimetric purity pe * y(R) / y(F).
        ``alpha``: hue angle in degrees around the white point E, atan2(y - 1/3, x - 1/3)
        in [0, 360), 0 towards red (+x), counter-clockwise; with ``sensor`` the corrected
        angle, which may leave [0, 360) for hues far from those of water.
        ``fu`` (uint8): Forel-Ule water-colour class 1 (blue) to 21 (brown) of ``alpha``;
        0 for no class: hues above 232 degrees (violets, purples) or below 0, and every row
        without a hue.
        ``message`` (uint8): the message code, the text is ``MESSAGES[code]`` (""
        when there is none); the codes have names in :class:`Message`, and
        :func:`message_texts` turns an array of codes into texts.

    Raises
    ------
    ValueError
        When XYZ is not an array of shape (..., 3) of real numbers, or a field is unknown.
    TypeError
        When threads is not a whole number; when XYZ is dask-backed (use
        :func:`characterise_xarray`, which stays lazy).

    Notes
    -----
    When a number is NaN (default results):

    - every number of a row with ``ok`` False: invalid input (a negative component, a zero
      sum: ``Message.INVALID_INPUT``), a colour of zero luminance (``ZERO_Y``), a failed
      boundary search (``NO_INTERSECTION``), a NaN in X, Y or Z (``MISSING_VALUE``, a
      missing measurement such as a cloud);
    - ``lambda``, ``edgeX`` and ``edgeY`` of an achromatic colour (``ACHROMATIC``: its
      chromaticity is E, it has no hue; W and S are defined and V, yS, yV, pe, pc are 0);
    - ``yV`` wherever the engine reports -1 (no full colour);
    - ``alpha`` wherever there is no hue (achromatic or not characterised); ``fu`` is 0 there,
      also with ``raw=True``.

    ``ok`` and ``purple`` are False for rows that were not characterised. Invalid colours do
    not raise. Apart from the NaN, each number is bit for bit the field that the C++ engine
    gives for that colour (and ``xyzwsv-cli batch`` prints). The results are allocated once;
    inputs of dtypes other than float32 and float64 are converted block by block.
    """
    names = _field_names(fields)
    count_threads = _thread_count(threads)
    sensor = _sensor_name(sensor)
    a = _as_tristimulus_array(XYZ)
    shape = a.shape[:-1]
    count = int(np.prod(shape, dtype=np.int64))
    result = {name: np.empty(count, dtype=_DTYPE[_KIND[name]]) for name in names}
    columns = [result.get(name) for name in RESULT_FIELDS]
    refused = 0
    for first, block in _blocks(a):
        planned, ran = _engine.characterise_rows(block, first, columns, count_threads, bool(raw),
                                                 sensor)
        refused = max(refused, planned - ran)
    if refused:
        warnings.warn(f"the system refused {refused} of the threads asked for; their rows ran on "
                      "the threads that started", RuntimeWarning, stacklevel=2)
    return {name: result[name].reshape(shape) for name in names}


def _refuse_dask(a, function: str, lazy_route: str) -> None:
    if getattr(a, "chunks", None) is not None and (hasattr(a, "dask") or hasattr(a, "dims")):
        raise TypeError(f"{function}() would compute a dask array at once into memory; "
                        f"{lazy_route} keeps it lazy")


def _real_array(values: npt.ArrayLike, name: str) -> np.ndarray:
    """values as an array of real numbers (not converted when float32 or float64)."""
    try:
        a = np.asarray(values)
    except ValueError as error:  # ragged nested sequences
        raise ValueError(f"{name} must be a regular array: {error}") from None
    if a.dtype.kind == "O":
        try:
            a = a.astype(np.float64)
        except (TypeError, ValueError, OverflowError):
            raise ValueError(f"{name} must hold real numbers") from None
    elif a.dtype.kind not in "biuf":
        raise ValueError(f"{name} must hold real numbers, not {a.dtype}")
    return a


def _axis_to_end(a: np.ndarray, axis, name: str) -> np.ndarray:
    if isinstance(axis, (bool, np.bool_)) or not isinstance(axis, numbers.Integral):
        raise TypeError(f"axis must be a whole number, not {type(axis).__name__}")
    if a.ndim == 0:
        raise ValueError(f"{name} must have at least one dimension")
    if not -a.ndim <= axis < a.ndim:
        raise ValueError(f"axis {axis} is out of range for {name} of shape {a.shape}")
    return np.moveaxis(a, int(axis), -1)


def _band_list(nm: Iterable[float]) -> str:
    return ", ".join(f"{v:g}" for v in nm) + " nm"


def check_sensor_bands(sensor: str, wavelengths: npt.ArrayLike) -> None:
    """Checks that ``wavelengths`` name exactly the bands of ``sensor``, in its band order,
    each within 1 nm of the band's centre (neighbouring bands lie 7.5 nm or more apart), as
    ``xyzwsv-cli batch --sensor`` checks a header; ValueError otherwise. A value weighted for
    the wrong band would give a wrong colour without any sign of it."""
    sensor = _sensor_name(sensor)
    bands = SENSORS[sensor]
    nm = _real_array(wavelengths, "wavelengths").astype(np.float64).reshape(-1)
    if len(nm) != len(bands) or not np.all(np.abs(nm - np.array(bands)) <= 1):
        raise ValueError(f"the bands are at {_band_list(nm)}; {sensor} has {len(bands)} bands "
                         f"at {_band_list(bands)} (in this order, each within 1 nm)")


def sensor_xyz(rrs: npt.ArrayLike, sensor: str, axis: int = -1, *,
               wavelengths: Optional[npt.ArrayLike] = None,
               threads: Optional[int] = None) -> np.ndarray:
    """Tristimulus values of satellite band reflectances (the water-colour sensor route).

    X = sum of wx_i R_i over the bands, Y and Z likewise, with the sensor's band weights: the
    CIE 1931 functions integrated over 400 to 710 nm with the reflectance taken as linear
    between neighbouring band centres (Van der Woerd & Wernand 2015, 2018). The sums are the
    very ones of ``xyzwsv-cli batch --sensor``, in band order, so the digits agree. Give the
    result to ``characterise(xyz, sensor=sensor)`` for the sensor-corrected hue angle and
    Forel-Ule class.

    Parameters
    ----------
    rrs : array_like
        Remote-sensing reflectances with the sensor's bands along ``axis``, in band order
        (:data:`SENSORS`). A NaN reflectance (cloud, land mask) gives NaN X, Y, Z, which
        :func:`characterise` reports as a missing value.
    sensor : str
        A name of :data:`SENSORS`: ``MSI_10m``, ``MSI_20m``, ``MSI_60m`` (Sentinel-2),
        ``OLCI`` (Sentinel-3), ``OLI`` (Landsat 8), ``MODIS``, ``MODIS_500m``, ``MERIS``,
        ``SeaWiFS``, ``CZCS``.
    axis : int, default -1
        The band axis.
    wavelengths : array_like, optional
        The band centres of ``rrs`` in nm; when given they must be the sensor's bands in
        order, each within 1 nm (see :func:`check_sensor_bands`).
    threads : int, optional
        As for :func:`characterise`.

    Returns
    -------
    ndarray of float64, shape: ``rrs`` without ``axis``, then 3 (X, Y, Z)

    Raises
    ------
    ValueError
        Unknown sensor, another number of bands than the sensor has, wavelengths that are
        not the sensor's bands in order, values that are not real numbers.
    TypeError
        A dask-backed input (:func:`characterise_xarray` with ``sensor=`` stays lazy).
    """
    sensor = _sensor_name(sensor)
    if sensor is None:
        raise TypeError("sensor_xyz() needs the sensor's name")
    count_threads = _thread_count(threads)
    _refuse_dask(rrs, "sensor_xyz", "characterise_xarray(da, sensor=...)")
    a = _axis_to_end(_real_array(rrs, "rrs"), axis, "rrs")
    bands = SENSORS[sensor]
    if a.shape[-1] != len(bands):
        raise ValueError(f"{sensor} has {len(bands)} bands ({_band_list(bands)}); axis {axis} "
                         f"of rrs has {a.shape[-1]}")
    if wavelengths is not None:
        check_sensor_bands(sensor, wavelengths)
    out = np.empty(a.shape[:-1] + (3,), dtype=np.float64)
    flat = out.reshape(-1)
    for first, block in _blocks(a):
        m = block.shape[0]
        _engine.sensor_xyz_rows(block, sensor, flat[3 * first:3 * (first + m)], count_threads)
    return out


_SPECTRUM_KINDS = {"reflectance": False, "transmittance": False, "emission": True}


def spectrum_to_xyz(wavelengths: npt.ArrayLike, values: npt.ArrayLike, kind: str = "reflectance",
                    axis: int = -1, *, threads: Optional[int] = None) -> np.ndarray:
    """Tristimulus values of spectra with the CIE 1931 2-degree observer (white point E,
    Y of the perfect white = 100): the computation of ``xyzwsv-cli spectrum``, digit for digit.

    The samples are carried onto the 1 nm grid of the colour-matching functions (360 to
    830 nm): whole nanometres 1 nm apart as they are, evenly spaced samples by Sprague's
    interpolation (CIE 167), uneven ones linearly. Then, summed over that grid:

    - ``kind="reflectance"`` (or ``"transmittance"``), a factor beta: X = 100 sum(beta xbar)
      / sum(xbar), Y and Z likewise, each channel by its own sum, so that beta = 1 gives
      exactly X = Y = Z = 100, the white point E (the CIE's single constant would leave the
      perfect white 5e-5 away from E, with a hue). Beyond the measured range a factor keeps
      its end value.
    - ``kind="emission"``, a light source S: X = 100 sum(S xbar) / sum(S ybar), Y = 100,
      Z likewise; zero beyond the measured range. W, S, V, yS and yV of
      :func:`characterise` describe object colours and say nothing about a light source.

    Parameters
    ----------
    wavelengths : array_like, shape (n,)
        At least 3 wavelengths in nm, strictly increasing, within 300 to 1000 nm, shared by
        every spectrum.
    values : array_like
        The spectra, n samples along ``axis``: one spectrum of shape (n,), a table (m, n),
        a hyperspectral cube (rows, cols, n)... float32 and float64 are read in place.
        Factors as fractions (divide percent by 100). A spectrum holding a NaN is a missing
        measurement: its X, Y, Z are NaN. Negative values (instrument noise) are used as
        they are.
    kind : {"reflectance", "transmittance", "emission"}
    axis : int, default -1
        The wavelength axis of ``values``.
    threads : int, optional
        As for :func:`characterise`; the interpreter lock is released while the spectra are
        summed.

    Returns
    -------
    ndarray of float64, shape: ``values`` without ``axis``, then 3 (X, Y, Z)

    Raises
    ------
    ValueError
        Wavelengths that are fewer than 3, not finite, outside 300 to 1000 nm, repeated or
        not increasing; another number of samples than wavelengths; an infinite value;
        values that are not real numbers; an unknown ``kind``.
    TypeError
        ``kind`` or ``axis`` of the wrong type; a dask-backed ``values``.

    Warns
    -----
    UserWarning
        When the wavelengths do not cover 380 to 780 nm (the colour of a truncated spectrum
        follows where the instrument stopped), when factors look like percent (most values
        above 1.5), and for light sources without luminance (sum of S ybar <= 0; their X,
        Y, Z are NaN).
    """
    if not isinstance(kind, str):
        raise TypeError(f"kind must be a text, not {type(kind).__name__}")
    if kind not in _SPECTRUM_KINDS:
        raise ValueError(f"kind must be one of {', '.join(map(repr, _SPECTRUM_KINDS))}; got "
                         f"{kind!r}")
    count_threads = _thread_count(threads)
    _refuse_dask(values, "spectrum_to_xyz", "dask's map_blocks over spectrum_to_xyz")
    nm = _real_array(wavelengths, "wavelengths")
    if nm.ndim != 1:
        raise ValueError(f"wavelengths must be one-dimensional; got shape {nm.shape}")
    nm = np.ascontiguousarray(nm, dtype=np.float64)
    a = _axis_to_end(_real_array(values, "values"), axis, "values")
    if a.shape[-1] != len(nm):
        raise ValueError(f"values has {a.shape[-1]} samples along axis {axis}, the wavelengths "
                         f"are {len(nm)}")
    out = np.empty(a.shape[:-1] + (3,), dtype=np.float64)
    flat = out.reshape(-1)
    emission = _SPECTRUM_KINDS[kind]
    percent_like = no_luminance = refused = 0
    lead = a.shape[:-1]
    if out.size == 0:  # no spectra: the wavelengths are still checked
        _engine.spectrum_xyz_rows(nm, np.empty((0, len(nm))), emission, flat, 1)
    for first, block in _blocks(a):
        m = block.shape[0]
        planned, ran, percent, dark, infinite, sample = _engine.spectrum_xyz_rows(
            nm, block, emission, flat[3 * first:3 * (first + m)], count_threads)
        refused = max(refused, planned - ran)
        if infinite >= 0:
            where = np.unravel_index(first + infinite, lead) if lead else ()
            raise ValueError(f"the spectrum at {tuple(map(int, where))} holds an infinite value "
                             f"at {nm[sample]!r} nm")
        percent_like += percent
        no_luminance += dark
    if refused:
        warnings.warn(f"the system refused {refused} of the threads asked for; their spectra ran "
                      "on the threads that started", RuntimeWarning, stacklevel=2)
    if len(nm) and (nm[0] > 380 or nm[-1] < 780):
        warnings.warn(f"the wavelengths cover {nm[0]:g} to {nm[-1]:g} nm, not 380 to 780 nm: "
                      f"beyond them {'0' if emission else 'the end value'} is assumed",
                      UserWarning, stacklevel=2)
    if percent_like:
        warnings.warn(f"{percent_like} spectra have most values above 1.5: percent? Divide "
                      "factors by 100", UserWarning, stacklevel=2)
    if no_luminance:
        warnings.warn(f"{no_luminance} light sources have no luminance (sum of S ybar <= 0): "
                      "their X, Y, Z are NaN", UserWarning, stacklevel=2)
    return out


def characterise_frame(df, columns: Iterable[str] = ("X", "Y", "Z"), *,
                       fields: Union[None, str, Iterable[str]] = None, raw: bool = False,
                       threads: Optional[int] = None, sensor: Optional[str] = None):
    """Characterise the colours of a pandas DataFrame (needs pandas).

    Parameters
    ----------
    df : pandas.DataFrame
        A table with the columns named in ``columns``, any numeric dtype, including the
        nullable ``Float64``/``Int64``; ``pd.NA`` and NaN read as missing values.
    columns : three column labels, default ("X", "Y", "Z")
    fields, raw, threads, sensor
        As for :func:`characterise`.

    Returns
    -------
    pandas.DataFrame
        The input's index, one column per result named by :data:`COLUMN_NAMES`
        (``chromaticity_x``, ``chromaticity_y``, ``dominant_wavelength``, ``edgeX``...),
        ``message`` as a categorical of the texts of :data:`MESSAGES`.
    """
    from . import _pandas

    return _pandas.characterise_frame(df, columns, fields=fields, raw=raw, threads=threads,
                                      sensor=sensor)


def characterise_xarray(da, dim: str = "band", *, fields: Union[None, str, Iterable[str]] = None,
                        raw: bool = False, threads: Optional[int] = None,
                        sensor: Optional[str] = None):
    """Characterise a DataArray of tristimulus values along ``dim`` (needs xarray).

    Parameters
    ----------
    da : xarray.DataArray
        X, Y, Z along the dimension ``dim`` (length 3, at any axis position: band-first
        rasters as read from a GeoTIFF work as they are). When ``dim`` has coordinate labels
        "X", "Y", "Z" they name the bands in any order; other labels (band numbers 1, 2,
        3) leave the bands in their order. A dask-backed array stays lazy.
    dim : str, default "band"
    fields, raw
        As for :func:`characterise`.
    threads : int, optional
        Threads per chunk. Default: all cores for a NumPy-backed array; 1 for a dask-backed
        one, whose scheduler already runs chunks side by side.
    sensor : str, optional
        A name of :data:`SENSORS`: then ``dim`` holds the sensor's band reflectances in band
        order instead of X, Y, Z (:func:`sensor_xyz` per chunk), ``alpha`` is the corrected
        hue angle and ``fu`` its Forel-Ule class. A numeric coordinate along ``dim`` gives the
        band centres in nm, labels such as "Rrs_443" name them; either must be the sensor's
        bands in order, each within 1 nm, or a ValueError says which are expected. Without a
        coordinate (or with labels naming no wavelength, "B2", "B3") the order counts.

    Returns
    -------
    xarray.Dataset
        One variable per result named by :data:`COLUMN_NAMES` (``dominant_wavelength``,
        ``chromaticity_x``..., never ``x`` or ``y``), with ``units`` and ``long_name``;
        ``message`` holds the codes, with ``flag_values`` and ``flag_meanings``. The input's
        coordinates (other than those along ``dim``) and attributes are kept. Dask-backed
        input gives dask-backed variables, computed chunk by chunk; the values do not depend
        on the chunking. The accessor ``da.xyzwsv.characterise(dim)`` does the same.
    """
    from . import _xarray

    return _xarray.characterise_xarray(da, dim, fields=fields, raw=raw, threads=threads,
                                       sensor=sensor)


def _field_text(value: Union[str, _Real], name: str) -> str:
    if isinstance(value, str):
        try:
            value.encode("utf-8")
        except UnicodeEncodeError as error:
            raise ValueError(f"{name} is not a text that UTF-8 can hold: {error.reason} at "
                             f"position {error.start}") from None
        return value
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be a text or a real number, not bool")
    if type(value).__name__ in ("NAType", "NaTType"):  # pandas' missing values
        raise TypeError(f"{name} is a missing value ({value!r}); report() needs a text or a "
                        "number")
    if isinstance(value, numbers.Real):
        try:
            # Correctly rounded, as the engine reads a typed text; the shortest text that
            # reads back to the double.
            return repr(float(value))
        except OverflowError:
            raise ValueError(f"{name} is too large for a double (its magnitude is at least "
                             "2**1024)") from None
    raise TypeError(f"{name} must be a text or a real number, not {type(value).__name__}")


def report(X: Union[str, _Real], Y: Union[str, _Real], Z: Union[str, _Real]) -> List[str]:
    """The window's lines for "Berechnen": the echo of the values read, the results, a note.

    Parameters
    ----------
    X, Y, Z : str or real number
        Texts are read as the window reads its fields: blanks trimmed, a decimal comma
        allowed (``"55,0609"``), text that is not a number reads as 0. Numbers are passed
        exactly.

    Returns
    -------
    list of str
        3, 5, 9 or 10 lines in the program's German, the last one empty; the same as
        ``xyzwsv-cli report``.
    """
    return _engine.report(_field_text(X, "X"), _field_text(Y, "Y"), _field_text(Z, "Z"))


def reference_tests() -> List[str]:
    """The 93 lines of "Test Tab. I/II": Zarev's published Table I, the 480 to 500 nm series
    and Table II beside the engine's values, as ``xyzwsv-cli reference-tests`` prints them."""
    return _engine.reference_tests()


def _wavelengths(lam: npt.ArrayLike) -> np.ndarray:
    a = np.asarray(lam)
    if a.dtype.kind not in "biuf":
        raise ValueError(f"lam must hold real numbers, not {a.dtype}")
    return np.asarray(a, dtype=np.float64, order="C")  # keeps a 0-d shape


def wavelength_chromaticity(lam: npt.ArrayLike) -> np.ndarray:
    """Chromaticity of wavelengths on the CIE 1931 colour boundary.

    Parameters
    ----------
    lam : array_like
        Wavelengths in nm, 380 to 780, interpolated linearly between the 1 nm table rows.
        A negative value is a complementary wavelength: the boundary point opposite the
        locus point of |lam| seen from E (on the purple line or on the locus).

    Returns
    -------
    ndarray, shape ``lam.shape + (2,)``
        x and y on the last axis; NaN for wavelengths outside the table (and NaN).
    """
    a = _wavelengths(lam)
    out = np.empty(a.shape + (2,), dtype=np.float64)
    _engine.wavelength_chromaticities(a.reshape(-1), out.reshape(-1))
    return out


def full_colour_luminance(lam: npt.ArrayLike) -> np.ndarray:
    """Luminance yV (0 to 100) of the full colour of each wavelength's hue.

    The full colours of a hue and of its opposite hue mix to the ideal white (Y = 100);
    the centre-of-gravity rule at E divides the 100 between them.

    Parameters
    ----------
    lam : array_like
        Wavelengths in nm as for :func:`wavelength_chromaticity` (negative: complementary).

    Returns
    -------
    ndarray of float64, shape ``lam.shape``
        yV; NaN where the wavelength is outside the table.
    """
    a = _wavelengths(lam)
    out = np.empty(a.shape, dtype=np.float64)
    _engine.full_colour_luminances(a.reshape(-1), out.reshape(-1))
    return out


class _CharacterisationAccessor:
    """``da.xyzwsv.characterise(dim="band", ...)``: :func:`characterise_xarray` of the array."""

    def __init__(self, da):
        self._da = da

    def characterise(self, dim: str = "band", *, fields=None, raw: bool = False,
                     threads: Optional[int] = None, sensor: Optional[str] = None):
        return characterise_xarray(self._da, dim, fields=fields, raw=raw, threads=threads,
                                   sensor=sensor)


def _register_accessor(xarray_module) -> None:
    if not hasattr(xarray_module.DataArray, "xyzwsv"):
        xarray_module.register_dataarray_accessor("xyzwsv")(_CharacterisationAccessor)


class _XarrayImportWatcher:
    """Registers the ``.xyzwsv`` DataArray accessor as soon as xarray has been imported, so
    that importing this package neither costs xarray's import time nor depends on the order
    of the imports. It watches the one import of the name "xarray" and then leaves."""

    def find_spec(self, fullname, path, target=None):
        if fullname != "xarray":
            return None
        sys.meta_path.remove(self)
        import importlib.util

        spec = importlib.util.find_spec(fullname)
        if spec is None or spec.loader is None or not hasattr(spec.loader, "exec_module"):
            return spec
        execute = spec.loader.exec_module

        def exec_module(module):
            execute(module)
            _register_accessor(module)

        spec.loader.exec_module = exec_module
        return spec


if "xarray" in sys.modules:
    _register_accessor(sys.modules["xarray"])
else:
    sys.meta_path.insert(0, _XarrayImportWatcher())
