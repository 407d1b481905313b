"""Colour characterisation after Zarev on NumPy arrays, with the exact engine of xyzwsv.

From the tristimulus values X, Y, Z of a colour (white point E, Y of the ideal white = 100)
the package computes the chromaticity x, y, the dominant wavelength (for purples the
complementary wavelength, written negative), the boundary point of the hue on the CIE 1931
spectral locus closed by the purple line, the luminances yS and yV, the white, black and
full-colour contents W, S, V (W + S + V = 1), and the excitation and colorimetric purities
pe and pc. Every number is bit for bit what the window and ``xyzwsv-cli`` compute: the same
C++ code, compiled with the same floating-point flags.

Functions
---------
characterise(XYZ)
    Arrays of shape (..., 3) to a dict of result arrays of shape (...).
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
>>> r = xyzwsv.characterise(np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60]]))
>>> r["lambda"].round(4).tolist(), r["V"].round(4).tolist()
([561.1, -554.4362], [0.833, 0.4645])
"""

from __future__ import annotations

import numbers
from typing import Dict, List, Union

import numpy as np
import numpy.typing as npt

from . import _engine

__all__ = [
    "characterise",
    "report",
    "reference_tests",
    "wavelength_chromaticity",
    "full_colour_luminance",
    "RESULT_FIELDS",
    "MESSAGES",
]

from importlib.metadata import PackageNotFoundError, version as _version

try:
    __version__ = _version("xyzwsv")
except PackageNotFoundError:  # imported from a build directory without metadata
    __version__ = "unknown"

#: Keys of the dict that :func:`characterise` returns, in the order of ``xyzwsv-cli batch``.
RESULT_FIELDS = ("ok", "x", "y", "lambda", "purple", "edgeX", "edgeY", "yS", "yV",
                 "W", "S", "V", "pe", "pc", "message")

#: Every text a characterisation can leave in ``message`` ("" when there is none).
MESSAGES = tuple(_engine.messages())

# Result columns in the order the compiled loop fills them.
_REAL_FIELDS = ("x", "y", "lambda", "edgeX", "edgeY", "yS", "yV", "W", "S", "V", "pe", "pc")
# Rows per call of the compiled loop: input converted to float64 is held one block at a time.
_BLOCK_ROWS = 1 << 16
_MESSAGE_OBJECTS = np.array(MESSAGES, dtype=object)

_Real = Union[float, int, numbers.Real]


def _blocks(a: np.ndarray):
    """Yields (first row, rows as an (m, 3) float64 array) over all rows of a, in C order,
    holding at most one converted block of _BLOCK_ROWS rows at a time."""
    lead = a.shape[:-1]
    if len(lead) <= 1:
        views = [(0, a.reshape(-1, 3))]  # always a view for 1 or 2 dimensions
    else:
        flat = a.view()
        try:
            flat.shape = (-1, 3)  # refuses instead of copying
            views = [(0, flat)]
        except AttributeError:
            # Leading axes that cannot be merged without a copy: one view per last
            # leading axis.
            width = lead[-1]
            views = ((np.ravel_multi_index(idx, lead[:-1]) * width, a[idx])
                     for idx in np.ndindex(*lead[:-1]))
    for first, rows in views:
        for start in range(0, rows.shape[0], _BLOCK_ROWS):
            block = rows[start:start + _BLOCK_ROWS]
            yield first + start, np.asarray(block, dtype=np.float64)


def _as_tristimulus_array(XYZ: npt.ArrayLike) -> np.ndarray:
    try:
        a = np.asarray(XYZ)
    except ValueError as error:  # ragged nested sequences
        raise ValueError(f"XYZ must be a regular array of shape (..., 3): {error}") from None
    if a.dtype.kind == "O":  # e.g. a list of Fractions or Decimals
        try:
            a = a.astype(np.float64)
        except (TypeError, ValueError):
            raise ValueError("XYZ must hold real numbers") from None
    elif a.dtype.kind not in "biuf":
        raise ValueError(f"XYZ must hold real numbers, not {a.dtype}")
    if a.ndim == 0 or a.shape[-1] != 3:
        raise ValueError(
            f"XYZ must have shape (..., 3) with X, Y, Z on the last axis; got shape {a.shape}")
    return a


def characterise(XYZ: npt.ArrayLike) -> Dict[str, np.ndarray]:
    """Characterise colours given by their tristimulus values.

    Parameters
    ----------
    XYZ : array_like, shape (..., 3)
        X, Y, Z on the last axis (white point E, Y of the ideal white = 100). Any real
        dtype; a single colour is a row of shape (3,).

    Returns
    -------
    dict of str to ndarray, each of shape ``XYZ.shape[:-1]``
        ``ok`` (bool): a result was produced (possibly with a note in ``message``).
        ``x``, ``y``: chromaticity.
        ``lambda``: dominant wavelength in nm; for purples minus the complementary one.
        ``purple`` (bool): the hue meets the purple line.
        ``edgeX``, ``edgeY``: boundary point R of the hue.
        ``yS``: luminance of the boundary colour's share; ``yV``: luminance of the hue's
        full colour (-1 when the boundary search failed).
        ``W``, ``S``, ``V``: white, black and full-colour content, W + S + V = 1.
        ``pe``: excitation purity |F - E| / |R - E| (> 1 outside the spectral locus).
        ``pc``: colorimetric purity pe * y(R) / y(F).
        ``message`` (object, str): "" or the program's (German) note or reason of failure;
        one of :data:`MESSAGES`.

        Each element is bit for bit the field that the C++ engine gives for that colour
        (and ``xyzwsv-cli batch`` prints). ``pandas.DataFrame(characterise(a))`` makes a
        table of a flat ``a``.

    Raises
    ------
    ValueError
        When XYZ is not an array of shape (..., 3) of real numbers.

    Notes
    -----
    Invalid colours (negative, NaN or infinite components, a zero sum) do not raise: their
    rows have ``ok`` False, the reason in ``message``, and 0 in the purities. The input is
    converted to float64 block by block, so a huge array needs only its results and a
    small fixed amount of extra memory.
    """
    a = _as_tristimulus_array(XYZ)
    shape = a.shape[:-1]
    count = int(np.prod(shape, dtype=np.int64))
    real = {name: np.empty(count, dtype=np.float64) for name in _REAL_FIELDS}
    ok = np.empty(count, dtype=bool)
    purple = np.empty(count, dtype=bool)
    codes = np.empty(count, dtype=np.uint8)
    columns = tuple(real[name] for name in _REAL_FIELDS) + (ok, purple, codes)
    for first, block in _blocks(a):
        _engine.characterise_rows(block, first, columns)
    messages = _MESSAGE_OBJECTS[codes]
    del codes
    result = dict(real, ok=ok, purple=purple, message=messages)
    return {name: result[name].reshape(shape) for name in RESULT_FIELDS}


def _field_text(value: Union[str, _Real], name: str) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be a text or a real number, not bool")
    if isinstance(value, numbers.Integral):
        return str(int(value))  # every digit, read correctly rounded like a typed text
    if isinstance(value, numbers.Real):
        return repr(float(value))  # the shortest text that reads back to this double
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
