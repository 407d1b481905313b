"""Measured spectra to X, Y, Z with a CIE observer (under an illuminant for reflectances), as
``xyzwsv-cli spectrum``.

>>> import numpy as np
>>> nm = np.arange(380.0, 781.0, 5.0)
>>> spectrum_to_xyz(nm, np.ones(len(nm))).tolist()
[100.0, 100.0, 100.0]
>>> spectrum_to_xyz(nm, np.ones(len(nm)), illuminant="D65").round(3).tolist()
[95.047, 100.0, 108.883]
>>> spectrum_to_xyz([], [])
Traceback (most recent call last):
    ...
ValueError: a spectrum needs at least 3 samples; got 0
"""

import warnings
from typing import Optional

import numpy as np
import numpy.typing as npt

from . import _engine
from ._arrays import (axis_to_end, real_array, refuse_dask, row_blocks, thread_count,
                      warn_overflow, warn_refused_threads)
from ._reference import illuminant_name, observer_degrees

_SPECTRUM_KINDS = {"reflectance": False, "transmittance": False, "emission": True}


def spectrum_to_xyz(wavelengths: npt.ArrayLike, values: npt.ArrayLike, kind: str = "reflectance",
                    axis: int = -1, *, threads: Optional[int] = None, observer: int = 2,
                    illuminant: str = "E") -> np.ndarray:
    """Tristimulus values of spectra with a CIE standard observer (by default the 1931
    2-degree one and white point E, Y of the perfect white = 100): the computation of
    ``xyzwsv-cli spectrum [--observer 10] [--illuminant D65]``, digit for digit.

    The samples are carried onto the 1 nm grid of the colour-matching functions (360 to
    830 nm): whole nanometres 1 nm apart as they are, evenly spaced samples by Sprague's
    interpolation (CIE 167), uneven ones linearly. Then, summed over that grid:

    - ``kind="reflectance"`` (or ``"transmittance"``), a factor beta under illuminant E:
      X = 100 sum(beta xbar) / sum(xbar), Y and Z likewise, each channel by its own sum, so
      that beta = 1 gives exactly X = Y = Z = 100, the white point E (the CIE's single
      constant would leave the perfect white 5e-5 away from E, with a hue). Under A, D50 or
      D65 the CIE's rule X = k sum(beta S xbar), k = 100 / sum(S ybar), over 360 to 830 nm
      at 1 nm; under C the same at the CIE's 5 nm. Beyond the measured range a factor keeps
      its end value.
    - ``kind="emission"``, a light source S: X = 100 sum(S xbar) / sum(S ybar), Y = 100,
      Z likewise; zero beyond the measured range. Characterise these with
      ``characterise(XYZ, light_source=True)``, as ``xyzwsv-cli spectrum --emission`` does:
      W, S, V, yS and yV describe object colours and the Forel-Ule class water colours, so
      they are left out (NaN, fu 0).

    Parameters
    ----------
    wavelengths : array_like, shape (n,)
        At least 3 wavelengths in nm, strictly increasing, within 300 to 1000 nm, shared by
        every spectrum.
    values : array_like
        The spectra, n samples along ``axis``: one spectrum of shape (n,), a table (m, n),
        a hyperspectral cube (rows, cols, n)... float32 and float64 are read in place.
        Factors as fractions (divide percent by 100). A spectrum holding a NaN (or a masked
        value of a masked array) is a missing measurement: its X, Y, Z are NaN. Negative
        values (instrument noise) are used as they are.
    kind : {"reflectance", "transmittance", "emission"}
    observer : {2, 10}, default 2
        The CIE 1931 2-degree or the CIE 1964 10-degree colour-matching functions.
    illuminant : {"E", "A", "C", "D50", "D65"}, default "E"
        The light the factors are seen under (:data:`ILLUMINANTS`); only for reflectance and
        transmittance, since a light source is its own illuminant. Characterise the result
        against ``white=illuminant_white(illuminant, observer)`` with the same observer, as
        ``xyzwsv-cli spectrum`` does, so that a factor of 1 is exactly white.    axis : int, default -1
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
        values that are not real numbers; an unknown ``kind``, observer or illuminant; an
        illuminant other than E with ``kind="emission"``.
    TypeError
        ``kind`` or ``axis`` of the wrong type; complex values; a dask-backed ``values``.

    Warns
    -----
    UserWarning
        When the wavelengths do not cover 380 to 780 nm (the colour of a truncated spectrum
        follows where the instrument stopped), when factors look like percent (most values
        above 1.5), for light sources without luminance (sum of S ybar <= 0; their X, Y, Z
        are NaN), and when the sums leave the range of doubles (values near 1e308): those
        X, Y, Z are inf, which :func:`characterise` reports as not computable.
    """
    if not isinstance(kind, str):
        raise TypeError(f"kind must be a text, not {type(kind).__name__}")
    if kind not in _SPECTRUM_KINDS:
        raise ValueError(f"kind must be one of {', '.join(map(repr, _SPECTRUM_KINDS))}; got "
                         f"{kind!r}")
    degrees = observer_degrees(observer)
    illuminant = illuminant_name(illuminant)
    if _SPECTRUM_KINDS[kind] and illuminant != "E":
        raise ValueError(f"illuminant={illuminant!r} applies to reflectance and transmittance; "
                         "a light source (kind='emission') is its own illuminant")
    count_threads = thread_count(threads)
    refuse_dask(values, "spectrum_to_xyz", "dask's map_blocks over spectrum_to_xyz")
    nm = real_array(wavelengths, "wavelengths")
    if nm.ndim != 1:
        raise ValueError(f"wavelengths must be one-dimensional; got shape {nm.shape}")
    nm = np.ascontiguousarray(nm, dtype=np.float64)
    a = axis_to_end(real_array(values, "values"), axis, "values")
    if a.shape[-1] != len(nm):
        raise ValueError(f"values has {a.shape[-1]} samples along axis {axis}, the wavelengths "
                         f"are {len(nm)}")
    out = np.empty(a.shape[:-1] + (3,), dtype=np.float64)
    flat = out.reshape(-1)
    emission = _SPECTRUM_KINDS[kind]
    percent_like = no_luminance = overflowed = refused = 0
    lead = a.shape[:-1]
    for first, block in row_blocks(a):  # the core checks the wavelengths first
        m = block.shape[0]
        planned, ran, percent, dark, over, infinite, sample = _engine.spectrum_xyz_rows(
            nm, block, emission, flat[3 * first:3 * (first + m)], count_threads, degrees,
            illuminant)
        refused = max(refused, planned - ran)
        if infinite >= 0:
            where = np.unravel_index(first + infinite, lead) if lead else ()
            raise ValueError(f"the spectrum at {tuple(map(int, where))} holds an infinite value "
                             f"at {nm[sample]!r} nm")
        percent_like += percent
        no_luminance += dark
        overflowed += over
    warn_refused_threads(refused, "spectra", stacklevel=2)
    if nm[0] > 380 or nm[-1] < 780:
        warnings.warn(f"the wavelengths cover {nm[0]:g} to {nm[-1]:g} nm, not 380 to 780 nm: "
                      f"beyond them {'0' if emission else 'the end value'} is assumed",
                      UserWarning, stacklevel=2)
    if percent_like:
        warnings.warn(f"{percent_like} spectra have most values above 1.5: percent? Divide "
                      "factors by 100", UserWarning, stacklevel=2)
    if no_luminance:
        warnings.warn(f"{no_luminance} light sources have no luminance (sum of S ybar <= 0): "
                      "their X, Y, Z are NaN", UserWarning, stacklevel=2)
    warn_overflow(overflowed, "spectra", stacklevel=2)
    return out
