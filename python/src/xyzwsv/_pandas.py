"""characterise_frame: a pandas DataFrame of X, Y, Z to a DataFrame of results."""

import numbers

import numpy as np
import pandas as pd

from . import COLUMN_NAMES, MESSAGES, characterise, _field_names


def _column_values(df: pd.DataFrame, label) -> np.ndarray:
    """One column as float64, pd.NA and NaN as NaN (a missing value)."""
    if label not in df.columns:
        raise ValueError(f"the DataFrame has no column {label!r}")
    column = df[label]
    if isinstance(column, pd.DataFrame):
        raise ValueError(f"the DataFrame has more than one column {label!r}")
    dtype = column.dtype
    numeric = pd.api.types.is_numeric_dtype(dtype) and not pd.api.types.is_bool_dtype(dtype)
    if not (numeric or dtype == object):
        raise ValueError(f"column {label!r} must hold numbers, not {dtype}")
    if numeric:
        return column.to_numpy(dtype=np.float64, na_value=np.nan)
    # Python objects: numbers and missing values (None, NaN, pd.NA) only; texts are refused
    # rather than read as numbers.
    values = column.to_numpy(dtype=object, copy=True)
    missing = column.isna().to_numpy()
    values[missing] = np.nan
    if not all(isinstance(v, numbers.Real) and not isinstance(v, (bool, np.bool_))
               for v in values[~missing]):
        raise ValueError(f"column {label!r} must hold numbers or missing values")
    try:
        return values.astype(np.float64)
    except OverflowError:
        raise ValueError(f"column {label!r} holds a number too large for a double") from None


def characterise_frame(df, columns, *, fields, raw, threads, sensor):
    if not isinstance(df, pd.DataFrame):
        raise TypeError(f"characterise_frame() takes a pandas DataFrame, not {type(df).__name__}")
    labels = (columns,) if isinstance(columns, str) else tuple(columns)
    if len(labels) != 3:
        raise ValueError(f"columns must name the three columns of X, Y, Z; got {labels!r}")
    names = _field_names(fields)
    XYZ = np.empty((len(df), 3), dtype=np.float64)
    for k, label in enumerate(labels):
        XYZ[:, k] = _column_values(df, label)
    result = characterise(XYZ, fields=names, raw=raw, threads=threads, sensor=sensor)
    del XYZ
    table = {}
    for name in names:
        values = result.pop(name)
        if name == "message":
            values = pd.Categorical.from_codes(values.astype(np.int16), categories=MESSAGES)
        table[COLUMN_NAMES[name]] = values
    return pd.DataFrame(table, index=df.index, copy=False)
