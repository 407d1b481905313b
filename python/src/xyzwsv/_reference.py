"""What colours are measured against: the white point and the CIE standard observer.

Every characterisation starts its hue rays at a white point and ends them on the spectral
locus of an observer, closed by the purple line. The program's own reference is the
equal-energy white E = (1/3, 1/3) with the CIE 1931 2-degree observer; paint measured under
D65 often wants D65 with the CIE 1964 10-degree observer. The named white points and their
chromaticities are the engine's table (colorimetry/white_points.h); Python keeps no copy.

>>> WHITE_POINTS["D65"][10]
(0.31382365, 0.33099899)
>>> colour_reference("D65", 10).white_text, colour_reference((0.3, 0.32), 2).white
('D65', (0.3, 0.32))
>>> colour_reference("D75", 2)
Traceback (most recent call last):
    ...
ValueError: unknown white point 'D75'; the white points are E, A, C, D50, D65, or an (x, y) pair
"""

import numbers
from typing import Dict, Optional, Tuple, Union

import numpy as np

from . import _engine
from ._arrays import real_array

#: The named white points: name -> {observer in degrees: (x, y)}. E is (1/3, 1/3) for both.
WHITE_POINTS: Dict[str, Dict[int, Tuple[float, float]]] = {}
for _name, _observer, _x, _y in _engine.white_points():
    WHITE_POINTS.setdefault(_name, {})[_observer] = (_x, _y)

#: The CIE standard observers by their field in degrees: 2 (CIE 1931) and 10 (CIE 1964).
OBSERVERS: Tuple[int, ...] = (2, 10)

#: The illuminants reflectance spectra can be seen under (:func:`spectrum_to_xyz`).
ILLUMINANTS: Tuple[str, ...] = tuple(_engine.illuminants())

White = Union[str, Tuple[float, float]]

_WHITE_CHOICES = ", ".join(WHITE_POINTS) + ", or an (x, y) pair"


def observer_degrees(observer: int) -> int:
    """An observer of :data:`OBSERVERS`, checked."""
    if isinstance(observer, (bool, np.bool_)) or not isinstance(observer, numbers.Integral):
        raise TypeError(f"observer must be 2 or 10 (degrees), not {type(observer).__name__}")
    if observer not in OBSERVERS:
        raise ValueError(f"observer must be 2 (CIE 1931) or 10 (CIE 1964); got {observer}")
    return int(observer)


def _white_pair(white) -> Tuple[float, float]:
    if isinstance(white, (bool, np.bool_, numbers.Number)) or white is None:
        raise TypeError(f"white must be one of {_WHITE_CHOICES}, not {type(white).__name__}")
    xy = real_array(white, "white").astype(np.float64)
    if xy.shape != (2,):
        raise ValueError(f"white must be one of {_WHITE_CHOICES}; got shape {xy.shape}")
    if not np.isfinite(xy).all():
        raise ValueError(f"the white point's x and y must be finite numbers; got {xy.tolist()}")
    return float(xy[0]), float(xy[1])


def colour_reference(white: White, observer: int) -> "_engine.ColourReference":
    """The engine's reference for a white point (a name of :data:`WHITE_POINTS` or an (x, y)
    pair) and an observer, checked; made once per call and shared by its threads."""
    degrees = observer_degrees(observer)
    if isinstance(white, str):
        if white not in WHITE_POINTS:
            raise ValueError(f"unknown white point {white!r}; the white points are "
                             f"{_WHITE_CHOICES}")
        return _engine.ColourReference(degrees, white)
    return _engine.ColourReference(degrees, _white_pair(white))


def refuse_sensor_reference(sensor: Optional[str], reference) -> None:
    """ValueError for a sensor with another reference than E and 2 degrees: the sensors'
    corrections of the hue angle are fitted around E with the 1931 observer."""
    if sensor is not None and not reference.is_default:
        raise ValueError(f"sensor={sensor!r} works with the white point E and the 2-degree "
                         "observer, around which the hue angle and its correction are defined; "
                         "leave white and observer at their defaults")


def reference_attrs(reference) -> Dict[str, object]:
    """The attributes that name a reference other than E with 2 degrees in a Dataset or a
    DataFrame: ``white_point`` (its name, or "x=0.31270 y=0.32900"), ``white_point_xy``
    (x, y exactly) and ``observer`` (degrees). None for the default, whose results carry no
    such attributes, as before references existed."""
    if reference.is_default:
        return {}
    return {"white_point": reference.white_text,
            "white_point_xy": (reference.white_x, reference.white_y),
            "observer": reference.observer}


def illuminant_name(illuminant: str) -> str:
    """A name of :data:`ILLUMINANTS`, checked."""
    if not isinstance(illuminant, str):
        raise TypeError(f"illuminant must be a name, not {type(illuminant).__name__}")
    if illuminant not in ILLUMINANTS:
        raise ValueError(f"unknown illuminant {illuminant!r}; the illuminants are "
                         f"{', '.join(ILLUMINANTS)}")
    return illuminant


def illuminant_white(illuminant: str, observer: int = 2) -> Tuple[float, float]:
    """The chromaticity (x, y) of the perfect reflector under an illuminant, computed with the
    very sums :func:`spectrum_to_xyz` takes, so that a reflectance of 1 everywhere is exactly
    achromatic against it: (1/3, 1/3) for E; for A, C, D50 and D65 the illuminant's white
    point, equal to :data:`WHITE_POINTS` to its 8 decimals. ``xyzwsv-cli spectrum
    --illuminant`` characterises against this point; pass it as ``white=`` to get its digits.

    >>> illuminant_white("E")
    (0.3333333333333333, 0.3333333333333333)
    >>> [round(v, 8) for v in illuminant_white("D65", 10)] == list(WHITE_POINTS["D65"][10])
    True
    """
    return tuple(_engine.illuminant_white(illuminant_name(illuminant),
                                          observer_degrees(observer)))
