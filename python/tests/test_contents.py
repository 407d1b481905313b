"""The way back in Python: from_contents() against characterise() and xyzwsv-cli batch
--from-contents, the designation texts against the report's, hue pages against xyzwsv-cli
hue-page byte for byte."""

import csv
import io

import numpy as np
import pytest

import xyzwsv
from xyzwsv import Message

EPS = np.finfo(float).eps

# Hues of their own (380 nm and 699 to 780 nm are the purple line's ends, where designations
# fold onto one colour) and contents inside the object colours with V > 0.
SPECTRAL = np.arange(380.25, 698.01, 0.75)
PURPLES = -np.concatenate([np.arange(493.9, 569.61, 0.75), [493.8834, 569.6744]])
CONTENTS = np.array([[0, 0], [0.5, 0], [0, 0.5], [0.06, 0.286], [0.2, 0.3], [0.01, 0.01],
                     [0.98, 0.01], [0.01, 0.98], [0.333, 0.333]])


def test_designations_characterise_back_to_themselves():
    """Broadcast hues against contents; characterising gives W, S, V to a few dozen units of
    the last place of 1 and lambda to 1e-9 nm, as the engine promises."""
    hues = np.concatenate([SPECTRAL, PURPLES])[:, None]
    W, S = CONTENTS[:, 0], CONTENTS[:, 1]
    xyz, message = xyzwsv.from_contents(hues, W, S, return_message=True)
    assert xyz.shape == (len(hues), len(CONTENTS), 3)
    assert (message == Message.NONE).all()
    r = xyzwsv.characterise(xyz)
    assert (r["message"] == Message.NONE).all()
    np.testing.assert_array_equal(r["purple"], np.broadcast_to(hues < 0, r["purple"].shape))
    np.testing.assert_allclose(r["lambda"], np.broadcast_to(hues, r["lambda"].shape),
                               rtol=0, atol=1e-9)
    for name, expected in (("W", W), ("S", S), ("V", 1 - W - S)):
        assert np.abs(r[name] - expected).max() <= 64 * EPS, name


def test_red_end_folds_onto_one_colour():
    """699 to 780 nm lie on the red end of the purple line: their colours are one colour."""
    xyz = xyzwsv.from_contents(np.arange(699, 781, 9.0), 0.2, 0.3)
    np.testing.assert_allclose(xyz, np.broadcast_to(xyz[0], xyz.shape), rtol=1e-6)


def test_from_contents_equals_the_batch_bit_for_bit(cli, tmp_path):
    rng = np.random.default_rng(30)
    hues = np.concatenate([rng.uniform(380, 780, 300), -rng.uniform(380, 780, 100)])
    W = rng.uniform(-0.1, 1, hues.size)
    S = rng.uniform(-0.1, 1, hues.size) * (1 - W)
    source = tmp_path / "designations.csv"
    source.write_text("lambda,W,S\n" + "".join(f"{l!r},{w!r},{s!r}\n"
                                               for l, w, s in zip(hues, W, S)))
    status, out, err = cli("batch", "--from-contents", str(source))
    rows = list(csv.DictReader(io.StringIO(out)))
    xyz, message = xyzwsv.from_contents(hues, W, S, return_message=True)
    assert len(rows) == hues.size
    for row, colour, code in zip(rows, xyz, message):
        if row["ok"] == "1":
            assert [float(row[c]) for c in "XYZ"] == colour.tolist()
        else:
            assert np.isnan(colour).all() and code != Message.NONE
    assert status == (0 if np.isfinite(xyz).all() else 1), err


# A designation and the code it gives; the colour is NaN exactly for the failures.
OUTCOMES = [
    ((580, 0.2, 0.3), Message.NONE),
    ((0, 0.4, 0.6), Message.NONE),  # achromatic: V = 0 needs no hue
    ((480, -0.01, 0.3), Message.OUTSIDE_OBJECT_COLOURS),
    ((580, 0.2, -0.1), Message.OUTSIDE_OBJECT_COLOURS),
    ((np.nan, 0.2, 0.3), Message.MISSING_VALUE),
    ((580, 0.2, np.nan), Message.MISSING_VALUE),
    ((800, 0.2, 0.3), Message.WAVELENGTH_OUTSIDE_TABLE),
    ((-379, 0.2, 0.3), Message.WAVELENGTH_OUTSIDE_TABLE),
    ((0, 0.2, 0.3), Message.NO_HUE_FOR_FULL_COLOUR),
    ((580, -0.1, 0.3), Message.INVALID_INPUT),  # Z < 0: no colour at all
    ((580, np.inf, 0.3), Message.NOT_COMPUTABLE),
]


@pytest.mark.parametrize("designation, code", OUTCOMES)
def test_each_designation_s_outcome(designation, code):
    xyz, message = xyzwsv.from_contents(*designation, return_message=True)
    assert xyz.shape == (3,) and message.shape == ()
    assert Message(int(message)) is code
    failed = code not in (Message.NONE, Message.OUTSIDE_OBJECT_COLOURS)
    assert np.isnan(xyz).all() if failed else np.isfinite(xyz).all()


def test_masked_values_are_missing():
    W = np.ma.masked_array([0.2, 0.9], mask=[False, True])
    xyz, message = xyzwsv.from_contents(580, W, [0.3, 0.05], return_message=True)
    assert message.tolist() == [Message.NONE, Message.MISSING_VALUE]
    assert np.isfinite(xyz[0]).all() and np.isnan(xyz[1]).all()


@pytest.mark.parametrize("arguments, error, words", [
    ((580 + 1j, 0.2, 0.3), TypeError, "complex"),
    ((580, "0.2", 0.3), ValueError, "W must hold real numbers"),
    (([580, 590], [0.2, 0.3, 0.4], 0.3), ValueError, "do not broadcast"),
])
def test_from_contents_refuses_what_is_no_designation(arguments, error, words):
    with pytest.raises(error, match=words):
        xyzwsv.from_contents(*arguments)


def test_from_contents_refuses_dask():
    da = pytest.importorskip("dask.array")
    with pytest.raises(TypeError, match="dask"):
        xyzwsv.from_contents(da.from_array(np.array([580.0])), 0.2, 0.3)


# ---- designation texts ----------------------------------------------------------------------

COLOURS = np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60], [30, 10, 2], [73.469, 26.531, 0],
                    [95, 100, 5], [50, 50, 50], [0, 0, 0], [np.nan, 1, 1]])


@pytest.mark.parametrize("raw", [False, True])
def test_designation_is_the_report_s(raw):
    """The text after "Kennzeichnung:" of the window's report; W and S alone without hue;
    nothing for a colour that was not characterised."""
    texts = xyzwsv.designation(xyzwsv.characterise(COLOURS, raw=raw))
    assert texts.shape == (len(COLOURS),)
    for (X, Y, Z), text in zip(COLOURS, texts):
        r = xyzwsv.characterise([X, Y, Z])
        lines = xyzwsv.report(X, Y, Z) if np.isfinite([X, Y, Z]).all() else []
        marked = [line.split("Kennzeichnung: ")[1] for line in lines if "Kennzeichnung" in line]
        if marked:
            assert text == marked[0]
        elif r["message"] == Message.ACHROMATIC:
            assert text == f"W={float(r['W']):.3f}, S={float(r['S']):.3f}"
        else:
            assert not r["ok"] and text == ""


def test_designation_of_tables():
    """A DataFrame of characterise_frame() gives a Series on its index; results keep their
    shape; a result that is missing is named."""
    pd = pytest.importorskip("pandas")
    frame = xyzwsv.characterise_frame(pd.DataFrame(COLOURS[:3], columns=list("XYZ"),
                                                   index=list("abc")))
    texts = xyzwsv.designation(frame)
    assert list(texts.index) == list("abc")
    assert texts.tolist() == xyzwsv.designation(xyzwsv.characterise(COLOURS[:3])).tolist()
    assert xyzwsv.designation(xyzwsv.characterise(COLOURS[:6].reshape(2, 3, 3))).shape == (2, 3)
    with pytest.raises(ValueError, match="'lambda' is missing"):
        xyzwsv.designation(xyzwsv.characterise(COLOURS, fields=("ok", "message", "W", "S")))


# ---- hue pages --------------------------------------------------------------------------------

@pytest.mark.parametrize("lam, step", [(580, 0.1), (-500, 0.05), (576.4, 0.25), (450, 0.5),
                                       (720, 0.2)])
def test_hue_page_svg_equals_the_command_line_s(cli, lam, step):
    status, svg, err = cli("hue-page", repr(float(lam)), "--step", repr(step), "-o", "-")
    assert status == 0, err
    assert xyzwsv.hue_page(lam, step).svg == svg


def test_hue_page_frame():
    frame = xyzwsv.hue_page(-500, step=0.2).frame
    assert list(frame.columns) == ["lambda", "W", "S", "V", "X", "Y", "Z", "R", "G", "B",
                                   "in_gamut", "designation"]
    assert len(frame) == 6 * 7 // 2 and (frame["lambda"] == -500).all()
    np.testing.assert_allclose(frame[["W", "S", "V"]].sum(axis=1), 1, atol=4 * EPS)
    # Each colour is its designation's, and shown within 0..1 on the screen.
    xyz = xyzwsv.from_contents(-500, frame["W"], frame["S"])
    np.testing.assert_allclose(frame[["X", "Y", "Z"]], xyz, rtol=1e-12, atol=1e-12)
    assert ((frame[["R", "G", "B"]] >= 0) & (frame[["R", "G", "B"]] <= 1)).all().all()
    assert not frame["in_gamut"].all()  # the full colour lies outside sRGB
    full = frame[frame["V"] > 0].iloc[0]
    assert full["designation"] == xyzwsv.designation(
        xyzwsv.characterise(full[["X", "Y", "Z"]].to_numpy(float))).item()


@pytest.mark.parametrize("arguments, error, words", [
    ((580, 0.3), ValueError, "step must be 1/n"),
    ((580, 0.01), ValueError, "step must be 1/n"),
    ((800,), ValueError, "WAVELENGTH_OUTSIDE_TABLE"),
    ((0,), ValueError, "names no hue"),
    ((float("nan"),), ValueError, "MISSING_VALUE"),
    ((580 + 0j,), TypeError, "complex"),
    (("580",), TypeError, "real number"),
])
def test_hue_page_refuses(arguments, error, words):
    with pytest.raises(error, match=words):
        xyzwsv.hue_page(*arguments)
