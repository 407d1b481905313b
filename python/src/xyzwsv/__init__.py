"""Colour characterisation after Zarev on NumPy arrays, pandas tables and xarray/dask rasters,
with the exact engine of xyzwsv.

From the tristimulus values X, Y, Z of a colour (white point E, Y of the ideal white = 100)
the package computes the chromaticity x, y, the dominant wavelength (for purples the
complementary wavelength, written negative), the boundary point of the hue on the CIE 1931
spectral locus closed by the purple line, the luminances yS and yV, the white, black and
full-colour contents W, S, V (W + S + V = 1), and the excitation and colorimetric purities
pe and pc. Every number is bit for bit what the window and ``xyzwsv-cli`` compute: the same
C++ code, compiled with the same floating-point flags.

Undefined is NaN: every number of a colour that could not be characterised (``ok`` False:
invalid input, zero luminance, no boundary hit, or a missing value, i.e. a NaN in X, Y or
Z), the wavelength and boundary point of an achromatic colour, and yV where there is no
full colour. ``raw=True`` gives the engine's record values (0 and -1 placeholders) instead.
Messages are one-byte codes: ``MESSAGES[code]`` is the text, :class:`Message` names them.

Functions
---------
characterise(XYZ, *, fields=None, raw=False, threads=None)
    Arrays of shape (..., 3) to a dict of result arrays of shape (...), on every core.
characterise_frame(df, columns=("X", "Y", "Z"))
    A pandas DataFrame to a DataFrame of results with the same index (needs pandas).
characterise_xarray(da, dim="band"), or da.xyzwsv.characterise(dim)
    A DataArray with X, Y, Z along dim to a Dataset; lazy on dask (needs xarray).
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

#: Every text a row's message can hold; a message code is a position in this tuple.
MESSAGES: Tuple[str, ...] = tuple(m[1] for m in _MESSAGE_TABLE)

#: The message codes by name: ``Message.ACHROMATIC``, ``Message.MISSING_VALUE``...
Message = enum.IntEnum("Message", [(m[0].upper(), code) for code, m in enumerate(_MESSAGE_TABLE)],
                       module=__name__)
Message.__doc__ = "Message codes of the results; the texts are MESSAGES[code]."

_KIND = {f[0]: f[1] for f in _FIELDS}
_DTYPE = {"real": np.float64, "flag": np.bool_, "message": np.uint8}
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
    """Yields (first row, rows as an (m, 3) array) over all rows of a, in C order, without
    copying: one view when the leading axes merge (any strides), else one view per last
    leading axis."""
    lead = a.shape[:-1]
    if len(lead) <= 1:
        yield 0, a.reshape(-1, 3)  # always a view for 1 or 2 dimensions
        return
    flat = a.view()
    try:
        flat.shape = (-1, 3)  # refuses instead of copying
    except AttributeError:
        width = lead[-1]
        for idx in np.ndindex(*lead[:-1]):
            yield int(np.ravel_multi_index(idx, lead[:-1])) * width, a[idx]
        return
    yield 0, flat


def _blocks(a: np.ndarray):
    """(first row, (m, 3) float64 or float32 rows) over all rows of a; other dtypes are
    converted to float64 one block of _BLOCK_ROWS rows at a time."""
    for first, rows in _row_views(a):
        if rows.dtype in _NATIVE_DTYPES and rows.dtype.isnative:
            yield first, rows
            continue
        for start in range(0, rows.shape[0], _BLOCK_ROWS):
            yield first + start, np.asarray(rows[start:start + _BLOCK_ROWS], dtype=np.float64)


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


def characterise(XYZ: npt.ArrayLike, *, fields: Union[None, str, Iterable[str]] = None,
                 raw: bool = False, threads: Optional[int] = None) -> Dict[str, np.ndarray]:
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
    - ``yV`` wherever the engine reports -1 (no full colour).

    ``ok`` and ``purple`` are False for rows that were not characterised. Invalid colours do
    not raise. Apart from the NaN, each number is bit for bit the field that the C++ engine
    gives for that colour (and ``xyzwsv-cli batch`` prints). The results are allocated once;
    inputs of dtypes other than float32 and float64 are converted block by block.
    """
    names = _field_names(fields)
    count_threads = _thread_count(threads)
    a = _as_tristimulus_array(XYZ)
    shape = a.shape[:-1]
    count = int(np.prod(shape, dtype=np.int64))
    result = {name: np.empty(count, dtype=_DTYPE[_KIND[name]]) for name in names}
    columns = [result.get(name) for name in RESULT_FIELDS]
    refused = 0
    for first, block in _blocks(a):
        planned, ran = _engine.characterise_rows(block, first, columns, count_threads, bool(raw))
        refused = max(refused, planned - ran)
    if refused:
        warnings.warn(f"the system refused {refused} of the threads asked for; their rows ran on "
                      "the threads that started", RuntimeWarning, stacklevel=2)
    return {name: result[name].reshape(shape) for name in names}


def characterise_frame(df, columns: Iterable[str] = ("X", "Y", "Z"), *,
                       fields: Union[None, str, Iterable[str]] = None, raw: bool = False,
                       threads: Optional[int] = None):
    """Characterise the colours of a pandas DataFrame (needs pandas).

    Parameters
    ----------
    df : pandas.DataFrame
        A table with the columns named in ``columns``, any numeric dtype, including the
        nullable ``Float64``/``Int64``; ``pd.NA`` and NaN read as missing values.
    columns : three column labels, default ("X", "Y", "Z")
    fields, raw, threads
        As for :func:`characterise`.

    Returns
    -------
    pandas.DataFrame
        The input's index, one column per result named by :data:`COLUMN_NAMES`
        (``chromaticity_x``, ``chromaticity_y``, ``dominant_wavelength``, ``edgeX``...),
        ``message`` as a categorical of the texts of :data:`MESSAGES`.
    """
    from . import _pandas

    return _pandas.characterise_frame(df, columns, fields=fields, raw=raw, threads=threads)


def characterise_xarray(da, dim: str = "band", *, fields: Union[None, str, Iterable[str]] = None,
                        raw: bool = False, threads: Optional[int] = None):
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

    return _xarray.characterise_xarray(da, dim, fields=fields, raw=raw, threads=threads)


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
                     threads: Optional[int] = None):
        return characterise_xarray(self._da, dim, fields=fields, raw=raw, threads=threads)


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
