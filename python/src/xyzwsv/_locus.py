"""The CIE 1931 colour boundary by wavelength: chromaticities and full-colour luminances.

>>> wavelength_chromaticity([500, -500]).round(5).tolist()
[[0.00817, 0.53842], [0.56565, 0.1868]]
>>> float(full_colour_luminance(550).round(4))
84.125
"""

import numpy as np
import numpy.typing as npt

from . import _engine
from ._arrays import real_array


def _wavelengths(lam: npt.ArrayLike) -> np.ndarray:
    return np.asarray(real_array(lam, "lam"), dtype=np.float64, order="C")  # keeps a 0-d shape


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
