"""from_contents(): from Zarev's designation W, S, V(lambda) back to X, Y, Z.

A colour with a hue is the white E of luminance 100 W plus the boundary colour of its hue with
the luminance V yV of its share of the full colour (V = 1 - W - S); characterising it gives the
designation back.

>>> from xyzwsv import Message, characterise
>>> xyz = from_contents([580, -500, 0], 0.2, [0.3, 0.3, 0.8])
>>> xyz.round(4).tolist()
[[64.0337, 61.8087, 20.0793], [69.4894, 36.3437, 41.6579], [20.0, 20.0, 20.0]]
>>> r = characterise(xyz)
>>> r["lambda"].round(6).tolist(), r["W"].round(6).tolist(), r["S"].round(6).tolist()
([580.0, -500.0, nan], [0.2, 0.2, 0.2], [0.3, 0.3, 0.8])
>>> xyz, message = from_contents(800, 0.2, 0.3, return_message=True)
>>> xyz.tolist(), Message(int(message)).name
([nan, nan, nan], 'WAVELENGTH_OUTSIDE_TABLE')
"""

from typing import Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _engine
from ._arrays import real_array, refuse_dask, thread_count, warn_refused_threads


def from_contents(lambda_: npt.ArrayLike, W: npt.ArrayLike, S: npt.ArrayLike, *,
                  return_message: bool = False, threads: Optional[int] = None
                  ) -> Union[np.ndarray, Tuple[np.ndarray, np.ndarray]]:
    """X, Y, Z of colours given by their designation: hue lambda, white and black contents.

    Parameters
    ----------
    lambda_ : array_like
        The hue as :func:`characterise` gives it: the dominant wavelength in nm, 380 to 780;
        for a purple minus its complementary wavelength (-493.88 to -569.67 nm on the purple
        line); 0 for a colour without hue (then V must be 0, i.e. W + S = 1).
    W, S : array_like
        White and black content; the full-colour content is V = 1 - W - S. W or S below 0
        lie outside the object colours and still give a colour (``Message.OUTSIDE_OBJECT_COLOURS``).
    return_message : bool, default False
        Also return each colour's message code.
    threads : int, optional
        As for :func:`characterise`.

    The three are broadcast against each other (NumPy's rules); masked values are missing.
    Designations are those of white point E with the 2-degree observer, the default
    reference of :func:`characterise`.

    Returns
    -------
    XYZ : ndarray of float64, shape ``broadcast shape + (3,)``
        X, Y, Z on the last axis (Y of the ideal white = 100), ready for :func:`characterise`;
        NaN for a designation that names no colour.
    message : ndarray of uint8, shape ``broadcast shape`` (only with ``return_message``)
        The message codes (:class:`Message`): ``NONE``, ``OUTSIDE_OBJECT_COLOURS`` (a
        colour), or why there is none: ``MISSING_VALUE`` (a NaN or masked value),
        ``WAVELENGTH_OUTSIDE_TABLE``, ``NO_HUE_FOR_FULL_COLOUR`` (lambda 0 with V > 0),
        ``INVALID_INPUT`` (a negative X, Y or Z, far outside the object colours) or
        ``NOT_COMPUTABLE`` (infinite values).

    Raises
    ------
    ValueError
        When the inputs do not broadcast or are not real numbers.
    TypeError
        For complex numbers; for dask-backed input (use ``dask.array.map_blocks``).

    Notes
    -----
    Each X, Y, Z is bit for bit ``xyzwsv-cli colour`` and ``batch --from-contents``.
    Characterising it gives W, S and V back to a few dozen units of the last place of 1 and
    lambda to 1e-9 nm, except from 699 to 780 nm: there the CIE table's points lie
    practically on the red end of the purple line, and every such designation comes back as
    that one colour, named with the wavelength the boundary search meets first. Ctrl-C stops
    a long call within a fraction of a second (KeyboardInterrupt, no result).
    """
    count_threads = thread_count(threads)
    arrays = []
    for values, name in ((lambda_, "lambda_"), (W, "W"), (S, "S")):
        refuse_dask(values, "from_contents", "dask.array.map_blocks")
        arrays.append(np.asarray(real_array(values, name), dtype=np.float64))
    try:
        broadcast = np.broadcast_arrays(*arrays)
    except ValueError:
        raise ValueError("lambda_, W and S do not broadcast together: shapes "
                         f"{', '.join(str(a.shape) for a in arrays)}") from None
    shape = broadcast[0].shape
    out = np.empty(shape + (3,), dtype=np.float64)
    codes = np.empty(shape, dtype=np.uint8)
    planned, ran = _engine.contents_rows(*(_flat(a) for a in broadcast), out.reshape(-1),
                                         codes.reshape(-1), count_threads)
    warn_refused_threads(planned - ran, "rows", stacklevel=2)
    return (out, codes) if return_message else out


def _flat(a: np.ndarray) -> np.ndarray:
    """a as one dimension: a view where its strides allow (a value broadcast to any shape
    stays one value), else a copy."""
    flat = a.view()
    try:
        flat.shape = (a.size,)  # refuses instead of copying
    except AttributeError:
        return a.reshape(-1)
    return flat
