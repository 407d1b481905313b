"""designation(): Zarev's designation of characterised colours as text.

>>> from xyzwsv import characterise
>>> designation(characterise([[55.0609, 84.1342, 8.3757], [50, 50, 50], [0, 0, 0]])).tolist()
['W=0.081, S=0.086, V(561.1; 91.3)=0.833', 'W=0.500, S=0.500', '']
"""

from typing import TYPE_CHECKING, Mapping, Union

import numpy as np

from . import _engine
from ._arrays import refuse_dask
from ._tables import COLUMN_NAMES

# The results a designation is written from, in the order the compiled core takes them.
_NEEDED = ("ok", "message", "W", "S", "lambda", "yV", "V")
_DTYPES = {"ok": np.bool_, "message": np.uint8}

if TYPE_CHECKING:  # pandas is optional, imported on the first call
    import pandas


def _column(result, key: str) -> np.ndarray:
    """The result `key` of a mapping of characterise() or, by its column name, of a DataFrame
    of characterise_frame() or a Dataset of characterise_xarray()."""
    for name in (key, COLUMN_NAMES[key]):
        if name in result:
            values = result[name]
            refuse_dask(values, "designation", "computing the results first")
            if hasattr(values, "cat"):  # a frame's messages: a categorical of MESSAGES
                values = values.cat.codes
            return np.asarray(values)
    raise ValueError(f"designation() needs the results {', '.join(_NEEDED)} of characterise(); "
                     f"{key!r} is missing")


def designation(result: Mapping[str, np.ndarray]) -> Union[np.ndarray, "pandas.Series"]:
    """The designation W, S, V(lambda; yV) of each colour of a characterisation.

    Parameters
    ----------
    result : mapping
        The results of :func:`characterise` (raw or not) with at least ``ok``, ``message``,
        ``W``, ``S``, ``lambda``, ``yV`` and ``V``; or a DataFrame of
        :func:`characterise_frame`, or a computed Dataset of :func:`characterise_xarray`.

    Returns
    -------
    ndarray of str (dtype object), shape of the results; a Series with the frame's index for
    a DataFrame
        ``"W=0.060, S=0.286, V(576.4; 90.0)=0.654"`` (lambda and yV to 0.1, the contents to
        0.001, decimal points), as the report writes it after "Kennzeichnung:"; for an
        achromatic colour W and S alone (``"W=0.500, S=0.500"``); ``""`` for a colour that
        was not characterised, and for a hue without a full colour (yV undefined).

    Raises
    ------
    ValueError
        When a needed result is missing or the results differ in shape.
    TypeError
        For dask-backed results (compute them first).
    """
    columns = [_column(result, key) for key in _NEEDED]
    shape = columns[0].shape
    if any(c.shape != shape for c in columns):
        raise ValueError("the results differ in shape: "
                         f"{', '.join(f'{k} {c.shape}' for k, c in zip(_NEEDED, columns))}")
    flat = [np.ascontiguousarray(c.reshape(-1), dtype=_DTYPES.get(k, np.float64))
            for k, c in zip(_NEEDED, columns)]
    texts = np.empty(len(flat[0]), dtype=object)
    texts[:] = _engine.designation_texts(*flat)
    texts = texts.reshape(shape)
    index = getattr(result, "index", None)
    if index is not None and hasattr(result, "columns"):  # a DataFrame
        import pandas as pd

        return pd.Series(texts, index=index, name="designation")
    return texts
