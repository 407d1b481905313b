"""The vocabulary of a result, read from the compiled core's own tables: the result fields
(reports/result_fields.h), the outcome codes and texts (colorimetry/outcome.h) and the sensors
of the water-colour route. Python keeps no list of its own.

>>> RESULT_FIELDS[:4], COLUMN_NAMES["lambda"], UNITS["lambda"]
(('ok', 'x', 'y', 'lambda'), 'dominant_wavelength', 'nm')
>>> Message.MISSING_VALUE in Message, MESSAGES[Message.NONE]
(True, '')
>>> message_texts([0, 4]).tolist() == ["", MESSAGES[Message.ACHROMATIC]]
True
>>> SENSORS["MSI_10m"]
(490.0, 560.0, 665.0)
"""

import enum
from typing import Dict, Iterable, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _engine

_FIELDS = tuple(_engine.fields())  # (key, kind, column name, units, long name, dtype, aliases)
_MESSAGE_TABLE = tuple(_engine.messages())  # (identifier, text, has a hue, German text)

#: Keys of the dict that :func:`characterise` returns, in the order of ``xyzwsv-cli batch``.
RESULT_FIELDS: Tuple[str, ...] = tuple(f[0] for f in _FIELDS)

#: Name of each result in a DataFrame or Dataset: no Python keyword (``lambda``) and no clash
#: with a raster's ``x`` and ``y`` dimensions.
COLUMN_NAMES: Dict[str, str] = {f[0]: f[2] for f in _FIELDS}

# The units (UDUNITS; empty for flags, classes and codes), long names and result dtypes.
UNITS: Dict[str, str] = {f[0]: f[3] for f in _FIELDS}
LONG_NAMES: Dict[str, str] = {f[0]: f[4] for f in _FIELDS}
DTYPES: Dict[str, np.dtype] = {f[0]: np.dtype(f[5]) for f in _FIELDS}

# Every name a caller may give a field (its key, its column name, its aliases) -> its key.
FIELD_KEYS: Dict[str, str] = {name: f[0] for f in _FIELDS for name in (f[0], f[2], *f[6])}

#: The sensors of the water-colour route: name -> band centre wavelengths in nm, in band order.
SENSORS: Dict[str, Tuple[float, ...]] = {name: tuple(bands) for name, bands in _engine.sensors()}

#: Every text a row's message can hold; a message code is a position in this tuple.
MESSAGES: Tuple[str, ...] = tuple(m[1] for m in _MESSAGE_TABLE)

# The texts as the window and xyzwsv-cli write them (German), for comparing with their output.
CLI_MESSAGES: Tuple[str, ...] = tuple(m[3] for m in _MESSAGE_TABLE)

# The identifiers of the codes in code order: a Dataset's flag_meanings.
MESSAGE_NAMES: Tuple[str, ...] = tuple(m[0] for m in _MESSAGE_TABLE)

#: The message codes by name: ``Message.ACHROMATIC``, ``Message.MISSING_VALUE``...
Message = enum.IntEnum("Message", [(name.upper(), code) for code, name in enumerate(MESSAGE_NAMES)],
                       module="xyzwsv")
Message.__doc__ = "Message codes of the results; the texts are MESSAGES[code]."

_MESSAGE_OBJECTS = np.array(MESSAGES, dtype=object)


def message_texts(codes: npt.ArrayLike) -> np.ndarray:
    """The texts of message codes (an object array of the few str of :data:`MESSAGES`)."""
    c = np.asarray(codes)
    if c.dtype.kind not in "iu":
        raise TypeError(f"message codes must be integers, not {c.dtype}")
    if c.size and (c.min() < 0 or c.max() >= len(MESSAGES)):
        raise ValueError(f"message codes lie in 0..{len(MESSAGES) - 1}")
    return _MESSAGE_OBJECTS[c]


def requested_fields(fields: Union[None, str, Iterable[str]]) -> Tuple[Tuple[str, str], ...]:
    """The results asked for, checked, as (key, name) pairs: the field's key and the name its
    result carries in a Dataset or DataFrame, which is the name the caller gave (a key, a
    column name or an alias: ``ds["lambda"]`` after ``fields="lambda"``); for None every
    field under its column name."""
    if fields is None:
        return tuple((key, COLUMN_NAMES[key]) for key in RESULT_FIELDS)
    names = (fields,) if isinstance(fields, str) else tuple(fields)
    unknown = [n for n in names if not isinstance(n, str) or n not in FIELD_KEYS]
    if unknown:
        raise ValueError(f"unknown result fields {unknown}; the fields are {RESULT_FIELDS} "
                         f"(or their names {tuple(COLUMN_NAMES.values())})")
    keys = tuple(FIELD_KEYS[n] for n in names)
    if len(set(keys)) != len(keys):
        raise ValueError(f"fields named twice: {names}")
    if not names:
        raise ValueError("fields: ask for at least one result")
    return tuple(zip(keys, names))


def field_names(fields: Union[None, str, Iterable[str]]) -> Tuple[str, ...]:
    """The keys of the results asked for (by key, column name or alias), checked: all of
    them for None."""
    return tuple(key for key, _ in requested_fields(fields))


def sensor_name(sensor: Optional[str]) -> Optional[str]:
    """A name of :data:`SENSORS` or None, checked."""
    if sensor is None:
        return None
    if not isinstance(sensor, str):
        raise TypeError(f"sensor must be a sensor's name or None, not {type(sensor).__name__}")
    if sensor not in SENSORS:
        raise ValueError(f"unknown sensor {sensor!r}; the sensors are {', '.join(SENSORS)}")
    return sensor


def band_list(nm: Iterable[float]) -> str:
    """Band centres as a text: "490, 560, 665 nm"."""
    return ", ".join(f"{v:g}" for v in nm) + " nm"
