"""Arrays in and out of the compiled core: the one reading of real-valued input (masked values
are missing values, complex numbers a TypeError), the axis that holds the values, thread
counts, the float rows the core reads, and what its calls report.

>>> import numpy as np
>>> real_array(np.ma.masked_array([1, 2, 3], mask=[0, 1, 0]), "XYZ")
array([ 1., nan,  3.])
>>> real_array([1 + 2j, 3, 4], "XYZ")  # doctest: +ELLIPSIS
Traceback (most recent call last):
    ...
xyzwsv._arrays.ComplexInputError: XYZ holds complex numbers; colorimetric values are real: ...
"""

import numbers
import os
import warnings
from typing import Iterator, Optional, Tuple

import numpy as np
import numpy.typing as npt

# Rows converted to float64 at a time when the input has another dtype.
_BLOCK_ROWS = 1 << 18
# float32 and float64 go to the compiled loop as they are; other dtypes are converted.
_NATIVE_DTYPES = (np.dtype(np.float64), np.dtype(np.float32))
_MAX_THREADS = 1 << 16


class ComplexInputError(TypeError, ValueError):
    """Complex numbers where real ones belong: a TypeError. It is a ValueError too, as the
    package called such input before, so that code catching that keeps working."""


def check_real_dtype(dtype, name: str) -> None:
    """ComplexInputError for complex numbers, ValueError for anything else but booleans,
    integers and floats (NumPy and pandas dtypes alike)."""
    kind = getattr(dtype, "kind", "O")
    if kind == "c":
        raise ComplexInputError(f"{name} holds complex numbers; colorimetric values are real: "
                                "pass the real part (.real) or the magnitude (abs()) if that "
                                "is what was measured")
    if kind not in "biuf":
        raise ValueError(f"{name} must hold real numbers, not {dtype}")


def refuse_complex_objects(values: np.ndarray, name: str) -> None:
    """ComplexInputError when an object array holds a complex number."""
    if any(isinstance(v, numbers.Complex) and not isinstance(v, numbers.Real)
           for v in values.flat):
        check_real_dtype(np.dtype(complex), name)


def refuse_dask(values, function: str, lazy_route: str) -> None:
    """TypeError for a dask array or a DataArray holding one: computing it at once would
    load the whole of it into memory."""
    if getattr(values, "chunks", None) is not None and (hasattr(values, "dask") or
                                                         hasattr(values, "dims")):
        raise TypeError(f"{function}() would compute a dask array at once into memory; "
                        f"{lazy_route} keeps it lazy")


def _nan_where(a: np.ndarray, mask: np.ndarray) -> np.ndarray:
    if not mask.any():
        return a
    a = a.astype(a.dtype if a.dtype in _NATIVE_DTYPES else np.float64, copy=True)
    a[mask] = np.nan
    return a


def fill_masked(values):
    """The values of a masked array with every masked value NaN, a missing value (a cloud, a
    land mask), never the data hidden under the mask; other arrays as they are."""
    if not np.ma.isMaskedArray(values):
        return values
    return _nan_where(np.asarray(values.data), np.ma.getmaskarray(values))


def real_array(values: npt.ArrayLike, name: str) -> np.ndarray:
    """values as an array of booleans, integers or floats (float32 and float64 not converted),
    masked values NaN; ValueError for a ragged sequence or values that are no real numbers,
    ComplexInputError (a TypeError) for complex ones."""
    masked = np.ma.isMaskedArray(values)
    try:
        a = np.asarray(values.data if masked else values)
    except ValueError as error:  # ragged nested sequences
        raise ValueError(f"{name} must be a regular array: {error}") from None
    if a.dtype.kind == "O":  # e.g. a list of Fractions or Decimals
        try:
            a = a.astype(np.float64)
        except (TypeError, ValueError, OverflowError):
            refuse_complex_objects(a, name)
            raise ValueError(f"{name} must hold real numbers") from None
    check_real_dtype(a.dtype, name)
    return _nan_where(a, np.ma.getmaskarray(values)) if masked else a


def axis_to_end(a: np.ndarray, axis, name: str) -> np.ndarray:
    """a with the given axis moved last (a view)."""
    if isinstance(axis, (bool, np.bool_)) or not isinstance(axis, numbers.Integral):
        raise TypeError(f"axis must be a whole number, not {type(axis).__name__}")
    if a.ndim == 0:
        raise ValueError(f"{name} must have at least one dimension")
    if not -a.ndim <= axis < a.ndim:
        raise ValueError(f"axis {axis} is out of range for {name} of shape {a.shape}")
    return np.moveaxis(a, int(axis), -1)


def _available_cores() -> int:
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def thread_count(threads: Optional[int]) -> int:
    """The threads to compute on: every available core for None, else at least 1."""
    if threads is None:
        return _available_cores()
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads must be a whole number or None, not {type(threads).__name__}")
    if threads < 1:
        raise ValueError(f"threads must be at least 1, got {threads}")
    return int(min(threads, _MAX_THREADS))


def _row_views(a: np.ndarray) -> Iterator[Tuple[int, np.ndarray]]:
    """(first row, rows as an (m, n) view, n = a.shape[-1]) over all rows of a in C order,
    without copying: one view when the leading axes merge (any strides), else one view per
    last leading axis."""
    lead, width = a.shape[:-1], a.shape[-1]
    rows = int(np.prod(lead, dtype=np.int64))
    flat = a.view()
    try:
        flat.shape = (rows, width)  # refuses instead of copying
    except AttributeError:
        per_view = lead[-1]
        for idx in np.ndindex(*lead[:-1]):
            yield int(np.ravel_multi_index(idx, lead[:-1])) * per_view, a[idx]
        return
    yield 0, flat


def row_blocks(a: np.ndarray) -> Iterator[Tuple[int, np.ndarray]]:
    """(first row, (m, n) float64 or float32 rows) over all rows of a (values on the last
    axis), at least one block; other dtypes are converted to float64 one block of about
    _BLOCK_ROWS rows at a time."""
    step = max(1, _BLOCK_ROWS * 3 // max(1, a.shape[-1]))  # the same bytes for wide rows
    any_block = False
    for first, rows in _row_views(a):
        if rows.dtype in _NATIVE_DTYPES and rows.dtype.isnative:
            any_block = True
            yield first, rows
            continue
        for start in range(0, rows.shape[0], step):
            any_block = True
            yield first + start, np.asarray(rows[start:start + step], dtype=np.float64)
    if not any_block:  # no rows: the core still sees the call's other arguments
        yield 0, np.empty((0, a.shape[-1]))


def warn_refused_threads(refused: int, what: str, stacklevel: int) -> None:
    if refused:
        warnings.warn(f"the system refused {refused} of the threads asked for; their {what} ran "
                      "on the threads that started", RuntimeWarning, stacklevel=stacklevel + 1)


def warn_overflow(count: int, what: str, stacklevel: int) -> None:
    if count:
        warnings.warn(f"{count} {what} give X, Y, Z beyond the range of doubles: they are inf, "
                      "which characterise() reports as not computable (Message.NOT_COMPUTABLE)",
                      UserWarning, stacklevel=stacklevel + 1)
