"""characterise_frame(): pandas in, pandas out, the index kept, pd.NA a missing value."""

import numpy as np
import pytest

import xyzwsv
from xyzwsv import Message

pd = pytest.importorskip("pandas")

COLOURS = [(55.0609, 84.1342, 8.3757), (40, 20, 60), (50, 50, 50), (-1, 2, 3), (30, 10, 2)]


def frame(index=("b", "d", "a", "e", "c"), **columns):
    X, Y, Z = (list(c) for c in zip(*COLOURS))
    return pd.DataFrame({"X": X, "Y": Y, "Z": Z, **columns}, index=list(index))


def test_results_keep_the_index_and_easy_names():
    df = frame(note=list("vwxyz"))
    out = xyzwsv.characterise_frame(df)
    assert out.index.equals(df.index)
    assert list(out.columns) == [xyzwsv.COLUMN_NAMES[n] for n in xyzwsv.RESULT_FIELDS]
    assert {"chromaticity_x", "chromaticity_y", "dominant_wavelength"} <= set(out.columns)
    r = xyzwsv.characterise(np.array(COLOURS, dtype=float))
    for name in xyzwsv.RESULT_FIELDS:
        column = out[xyzwsv.COLUMN_NAMES[name]]
        if name == "message":
            assert column.dtype == "category"
            assert list(column.cat.categories) == list(xyzwsv.MESSAGES)
            np.testing.assert_array_equal(column.cat.codes.to_numpy(), r[name])
        else:
            np.testing.assert_array_equal(column.to_numpy(), r[name])
    # A join on the index lines the results up with their rows, whatever the order.
    joined = df.sort_index().join(out)
    assert joined.loc["a", "message"] == xyzwsv.MESSAGES[Message.ACHROMATIC]
    assert joined.loc["e", "ok"] == False  # noqa: E712


@pytest.mark.parametrize("dtype", ["Float64", "Int64", "object", "float32"])
def test_missing_values_of_every_kind_read_as_missing(dtype):
    X = pd.array([55.0609, None, 40, np.nan], dtype="Float64") if dtype == "Float64" else (
        pd.array([55, None, 40, None], dtype="Int64") if dtype == "Int64" else
        pd.Series([55.0609, pd.NA, 40, None], dtype=object) if dtype == "object" else
        np.array([55.0609, np.nan, 40, np.nan], dtype=np.float32))
    df = pd.DataFrame({"X": X, "Y": [84.1342, 1, 20, 1], "Z": [8.3757, 1, 60, 1]})
    out = xyzwsv.characterise_frame(df, fields=("ok", "message", "pe"))
    assert out["ok"].tolist() == [True, False, True, False]
    assert out["message"].tolist()[1::2] == [xyzwsv.MESSAGES[Message.MISSING_VALUE]] * 2
    assert np.isnan(out["pe"][1]) and out["pe"][0] > 0


def test_other_column_names_and_selected_fields():
    df = frame().rename(columns={"X": "tri_x", "Y": "tri_y", "Z": "tri_z"})
    out = xyzwsv.characterise_frame(df, columns=["tri_x", "tri_y", "tri_z"],
                                    fields="lambda", threads=1)
    assert list(out.columns) == ["dominant_wavelength"]
    assert out["dominant_wavelength"].iloc[0] == pytest.approx(561.1, abs=1e-4)


@pytest.mark.parametrize("df, columns, error", [
    ("frame", ("X", "Y"), ValueError),
    ("frame", ("X", "Y", "W"), ValueError),
    ("texts", ("X", "Y", "Z"), ValueError),
    ("duplicate", ("X", "Y", "Z"), ValueError),
    ("dates", ("X", "Y", "Z"), ValueError),
    ("array", ("X", "Y", "Z"), TypeError),
])
def test_wrong_input_is_refused(df, columns, error):
    data = {
        "frame": frame(),
        "texts": frame().assign(Y=list("abcde")),
        "duplicate": pd.concat([frame(), frame()[["X"]]], axis=1),
        "dates": frame().assign(Z=pd.date_range("2026-01-01", periods=5)),
        "array": np.ones((5, 3)),
    }[df]
    with pytest.raises(error):
        xyzwsv.characterise_frame(data, columns=columns)
