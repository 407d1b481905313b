"""Users' own files, read by the very code of ``xyzwsv-cli batch`` and ``spectrum``: the same
recognition of the separator (tab, comma, semicolon with decimal comma), of an instrument's
leading lines before the table, and of columns named in a header (X, Y, Z or a sensor's
bands; other columns are carried through as text). Nothing is parsed in Python.

>>> import os, tempfile, xyzwsv
>>> path = os.path.join(tempfile.mkdtemp(), "paste.tsv")
>>> _ = open(path, "w").write("name\\tX\\tY\\tZ\\nA\\t55,0609\\t84,1342\\t8,3757\\nB\\t\\t1\\t1\\n")
>>> table = read_table(path)
>>> table.columns, table.values.tolist()
({'name': ['A', 'B']}, [[55.0609, 84.1342, 8.3757], [nan, 1.0, 1.0]])
>>> xyzwsv.characterise(table.values)["ok"].tolist()
[True, False]
"""

import os
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Union

import numpy as np

from . import _engine
from ._tables import SENSORS, sensor_name

PathLike = Union[str, "os.PathLike[str]"]


@dataclass
class TableFile:
    """A table of colours read from a file.

    values : ndarray of shape (rows, 3), or (rows, bands) for a sensor: X, Y, Z or the band
        reflectances in band order; NaN for a missing value (an empty cell, NaN).
    columns : the carried columns (names, IDs, coordinates), by header name, as texts.
    value_names : the names of the value columns ("X", "Y", "Z" or "band_490", ...).
    lines : the 1-based line of each row in the file.
    skipped_lines : lines before the table (an instrument's settings), skipped.
    separator : what separates the fields, as recognised (German, as the command says).
    """
    values: np.ndarray
    columns: Dict[str, List[str]] = field(default_factory=dict)
    value_names: List[str] = field(default_factory=list)
    lines: np.ndarray = field(default_factory=lambda: np.zeros(0, np.int64))
    skipped_lines: int = 0
    separator: str = ""

    def to_frame(self):
        """A pandas DataFrame: the carried columns, then the value columns; indexed by line."""
        import pandas as pd

        data = dict(self.columns)
        for k, name in enumerate(self.value_names):
            data[name] = self.values[:, k]
        return pd.DataFrame(data, index=pd.Index(self.lines, name="line"))


@dataclass
class SpectrumFile:
    """Spectra read from a file: ``values`` of shape (spectra, wavelengths), ready for
    ``spectrum_to_xyz(f.wavelengths, f.values)``."""
    wavelengths: np.ndarray
    values: np.ndarray
    names: List[str]
    skipped_lines: int = 0
    separator: str = ""


def _file_bytes(path: PathLike) -> bytes:
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError(f"path must be a str or os.PathLike, not {type(path).__name__}")
    with open(path, "rb") as f:
        return f.read()


def _separator_word(separator: Optional[str]) -> str:
    if separator is None:
        return ""
    if not isinstance(separator, str):
        raise TypeError(f"separator must be None or a str, not {type(separator).__name__}")
    return separator


def read_table(path: PathLike, *, sensor: Optional[str] = None, separator: Optional[str] = None,
               keep: Union[str, List[str]] = "all") -> TableFile:
    """Reads a table of X, Y, Z (or of a sensor's band reflectances) as ``xyzwsv-cli batch``
    does: separator recognised (or ``separator="tab"|"comma"|"semicolon"``), leading lines
    skipped, columns picked by a header naming X, Y, Z or the bands, the others carried
    (``keep="all"``, ``"none"`` or a list of names; a carried column named like a result
    column gets the command's name for it, ``x_input``). A malformed line is a ValueError
    naming its line and field, in English, with the facts of the command's German message."""
    sensor_text = "" if sensor is None else sensor_name(sensor)
    if not isinstance(keep, str):
        keep = ",".join(keep)
    raw = _engine.read_table(_file_bytes(path), sensor_text, _separator_word(separator), keep)
    malformed = [m for m in raw["malformed"] if m]
    if malformed:
        more = f" (and {len(malformed) - 1} more)" if len(malformed) > 1 else ""
        raise ValueError(f"{os.fspath(path)}: malformed line: {malformed[0]}{more}")
    names = (["X", "Y", "Z"] if not sensor_text
             else [f"band_{nm:g}" for nm in SENSORS[sensor_text]])
    return TableFile(values=raw["values"],
                     columns=dict(zip(raw["carried_names"], raw["carried"])),
                     value_names=names, lines=raw["lines"], skipped_lines=raw["skipped_lines"],
                     separator=raw["separator"])


def read_spectrum(path: PathLike, *, separator: Optional[str] = None) -> SpectrumFile:
    """Reads a file of spectra as ``xyzwsv-cli spectrum`` does (CSV with the same recognition
    of separator and leading lines, or CGATS). ValueError with the command's reason (in English)
    when it is no table of spectra or a value is no number."""
    raw = _engine.read_spectrum(_file_bytes(path), _separator_word(separator))
    return SpectrumFile(wavelengths=raw["wavelengths"], values=raw["values"], names=raw["names"],
                        skipped_lines=raw["skipped_lines"], separator=raw["separator"])
