"""The window's lines: "Berechnen" for one colour and "Test Tab. I/II", in German.

>>> report("40", "20", "60")[2]
'  Lambda       = -554.4 nm (Purpur, Gegenwellenlänge)'
>>> report(95.047, 100, 108.883, white="D65", observer=10)[1]
'  Weißpunkt D65, 10°-Normalbeobachter (CIE 1964)'
>>> len(reference_tests())
93
"""

import numbers
from typing import List, Union

import numpy as np

from . import _engine
from ._reference import White, colour_reference

Real = Union[float, int, numbers.Real]


def _field_text(value: Union[str, Real], name: str) -> str:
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


def report(X: Union[str, Real], Y: Union[str, Real], Z: Union[str, Real], *, white: White = "E",
           observer: int = 2) -> List[str]:
    """The window's lines for "Berechnen": the echo of the values read, the results, a note.

    Parameters
    ----------
    X, Y, Z : str or real number
        Texts are read as the window reads its fields: blanks trimmed, a decimal comma
        allowed (``"55,0609"``), text that is not a number reads as 0. Numbers are passed
        exactly.
    white, observer
        As for :func:`characterise`. Another reference than E with 2 degrees is named in
        the line after the values read.

    Returns
    -------
    list of str
        3, 5, 9 or 10 lines in the program's German (one more for another reference), the
        last one empty; the same as ``xyzwsv-cli report --white ... --observer ...``.
    """
    reference = colour_reference(white, observer)
    return _engine.report(_field_text(X, "X"), _field_text(Y, "Y"), _field_text(Z, "Z"),
                          reference)


def reference_tests() -> List[str]:
    """The 93 lines of "Test Tab. I/II": Zarev's published Table I, the 480 to 500 nm series
    and Table II beside the engine's values, as ``xyzwsv-cli reference-tests`` prints them."""
    return _engine.reference_tests()
