"""hue_page(): the colours of one hue by their contents, as a table and as an SVG page.

>>> page = hue_page(580, step=0.25)
>>> page.frame.loc[:2, ["W", "S", "V", "in_gamut", "designation"]]
      W     S    V  in_gamut designation
0  1.00  0.00  0.0      True  W=1.000, S=0.000
1  0.75  0.25  0.0      True  W=0.750, S=0.250
2  0.50  0.50  0.0      True  W=0.500, S=0.500
>>> page.svg.startswith("<?xml") or page.svg.startswith("<svg")
True
"""

import numbers
from typing import TYPE_CHECKING, NamedTuple

from . import _engine
from ._tables import Message

if TYPE_CHECKING:  # pandas is optional, imported on the first call
    import pandas


class HuePage(NamedTuple):
    """A hue page: its colours as a pandas DataFrame, and its drawing as SVG text."""

    frame: "pandas.DataFrame"
    svg: str


def _real(value, name: str) -> float:
    if isinstance(value, (bool, complex)) or not isinstance(value, numbers.Real):
        kind = "complex" if isinstance(value, numbers.Complex) else type(value).__name__
        raise TypeError(f"{name} must be a real number, not {kind}")
    return float(value)


def hue_page(lambda_: float, step: float = 0.1) -> HuePage:
    """The hue page of one hue: every colour of the hue on a grid of contents W, S, V.

    Parameters
    ----------
    lambda_ : float
        The hue as :func:`characterise` gives it: 380 to 780 nm, or minus a complementary
        wavelength (-380 to -780 nm; the purples are -493.88 to -569.67 nm); not 0.
    step : float, default 0.1
        The step of the contents: 1/n for a whole n from 2 to 50 (0.5, 0.25, 0.2, 0.1, 0.05,
        0.02 ...), which gives (n + 1)(n + 2)/2 colours.

    Returns
    -------
    HuePage
        A named tuple ``(frame, svg)``. ``frame`` is a pandas DataFrame with one row per
        colour, column by column of the page (V = 0 first, W falling in each): ``lambda``
        (the hue, nm), ``W``, ``S``, ``V`` (the contents), ``X``, ``Y``, ``Z`` (the colour,
        white point E, 2-degree observer, Y of the ideal white = 100), ``R``, ``G``, ``B``
        (the sRGB-encoded channels, 0 to 1, of the colour the screen shows), ``in_gamut``
        (False where the screen cannot show the colour itself and shows the nearest colour
        of the same hue), ``designation`` (its text, as :func:`designation` writes it).
        ``svg`` is the page drawn as SVG text (UTF-8), byte for byte what ``xyzwsv-cli
        hue-page LAMBDA --step STEP`` writes.

    Raises
    ------
    ValueError
        For a step that is not 1/n (n from 2 to 50), and for a hue that names no colour
        (a wavelength outside the table, lambda 0, NaN).
    TypeError
        When lambda_ or step is not a real number.
    """
    import pandas as pd

    lam = _real(lambda_, "lambda_")
    code, columns, svg = _engine.hue_page(lam, _real(step, "step"))
    if columns is None:
        raise ValueError(f"lambda_ = {lam!r} names no hue ({Message(code).name}): a hue page "
                         "needs 380 to 780 nm, or minus a complementary wavelength (-380 to "
                         "-780 nm)")
    return HuePage(pd.DataFrame(columns), svg)
