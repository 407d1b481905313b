"""characterise_frame(): a pandas DataFrame of X, Y, Z to a DataFrame of results. pandas is
imported on the first call, not with the package.

>>> import pandas as pd
>>> df = pd.DataFrame({"X": [40.0, None], "Y": [20, 1], "Z": [60, 1]}, index=["a", "b"])
>>> characterise_frame(df, fields=("ok", "lambda")).round(4)
      ok  dominant_wavelength
a   True            -554.4362
b  False                  NaN
"""

import numbers
from typing import Iterable, Optional, Union

import numpy as np

from ._arrays import check_real_dtype, refuse_complex_objects, thread_count
from ._characterise import characterise_checked
from ._reference import White, colour_reference, reference_attrs, refuse_sensor_reference
from ._tables import COLUMN_NAMES, MESSAGES, field_names, sensor_name


def _column_values(df, label) -> np.ndarray:
    """One column as float64, pd.NA and NaN as NaN (a missing value)."""
    import pandas as pd

    if label not in df.columns:
        raise ValueError(f"the DataFrame has no column {label!r}")
    column = df[label]
    if isinstance(column, pd.DataFrame):
        raise ValueError(f"the DataFrame has more than one column {label!r}")
    name = f"column {label!r}"
    dtype = column.dtype
    if dtype == object:
        # Python objects: numbers and missing values (None, NaN, pd.NA) only; texts are
        # refused rather than read as numbers.
        values = column.to_numpy(dtype=object, copy=True)
        missing = column.isna().to_numpy()
        values[missing] = np.nan
        if not all(isinstance(v, numbers.Real) and not isinstance(v, (bool, np.bool_))
                   for v in values[~missing]):
            refuse_complex_objects(values, name)
            raise ValueError(f"{name} must hold numbers or missing values")
        try:
            return values.astype(np.float64)
        except OverflowError:
            raise ValueError(f"{name} holds a number too large for a double") from None
    if pd.api.types.is_bool_dtype(dtype):
        raise ValueError(f"{name} must hold numbers, not {dtype}")
    check_real_dtype(dtype, name)
    return column.to_numpy(dtype=np.float64, na_value=np.nan)


def characterise_frame(df, columns: Iterable[str] = ("X", "Y", "Z"), *,
                       fields: Union[None, str, Iterable[str]] = None, raw: bool = False,
                       threads: Optional[int] = None, sensor: Optional[str] = None,
                       white: White = "E", observer: int = 2):
    """Characterise the colours of a pandas DataFrame (needs pandas).

    Parameters
    ----------
    df : pandas.DataFrame
        A table with the columns named in ``columns``, any numeric dtype, including the
        nullable ``Float64``/``Int64``; ``pd.NA`` and NaN read as missing values. A column
        of complex numbers is a TypeError.
    columns : three column labels, default ("X", "Y", "Z")
    fields, raw, threads, sensor, white, observer
        As for :func:`characterise`.

    Returns
    -------
    pandas.DataFrame
        The input's index, one column per result named by :data:`COLUMN_NAMES`
        (``chromaticity_x``, ``chromaticity_y``, ``dominant_wavelength``, ``edgeX``...),
        ``message`` as a categorical of the texts of :data:`MESSAGES`. With another white
        point or observer than E and 2 degrees, ``attrs`` name them: ``white_point`` (the
        name, or "x=0.31270 y=0.32900"), ``white_point_xy`` (x, y) and ``observer`` (2 or 10).
    """
    import pandas as pd

    if not isinstance(df, pd.DataFrame):
        raise TypeError(f"characterise_frame() takes a pandas DataFrame, not {type(df).__name__}")
    labels = (columns,) if isinstance(columns, str) else tuple(columns)
    if len(labels) != 3:
        raise ValueError(f"columns must name the three columns of X, Y, Z; got {labels!r}")
    names = field_names(fields)
    count_threads = thread_count(threads)
    sensor = sensor_name(sensor)
    reference = colour_reference(white, observer)
    refuse_sensor_reference(sensor, reference)
    XYZ = np.empty((len(df), 3), dtype=np.float64)
    for k, label in enumerate(labels):
        XYZ[:, k] = _column_values(df, label)
    result = characterise_checked(XYZ, names, bool(raw), count_threads, sensor, reference,
                                  stacklevel=2)
    del XYZ
    table = {}
    for name in names:
        values = result.pop(name)
        if name == "message":
            values = pd.Categorical.from_codes(values.astype(np.int16), categories=MESSAGES)
        table[COLUMN_NAMES[name]] = values
    frame = pd.DataFrame(table, index=df.index, copy=False)
    frame.attrs.update(reference_attrs(reference))
    return frame
