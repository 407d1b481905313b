"""characterise(): the worked colours, shapes, failure rows and purities."""

import math

import numpy as np
import pytest

import xyzwsv

from xyzwsv import Message

MSG_INVALID = Message.INVALID_INPUT
MSG_ZERO_Y = Message.ZERO_Y
MSG_NO_HIT = Message.NO_INTERSECTION
MSG_ACHROMATIC = Message.ACHROMATIC
MSG_OUTSIDE = Message.OUTSIDE_OBJECT_COLOURS
MSG_MISSING = Message.MISSING_VALUE
MSG_NOT_COMPUTABLE = Message.NOT_COMPUTABLE


def test_message_codes_name_the_engine_texts():
    assert xyzwsv.MESSAGES[Message.NONE] == ""
    # English, as everything the package says; the window and xyzwsv-cli say it in German.
    assert xyzwsv.MESSAGES[MSG_INVALID] == "Invalid colour values (X, Y, Z >= 0, sum > 0)."
    assert xyzwsv.MESSAGES[MSG_ZERO_Y] == "y = 0: cannot be computed."
    assert xyzwsv.MESSAGES[MSG_NO_HIT] == "No intersection with the spectral locus found."
    assert xyzwsv.MESSAGES[MSG_ACHROMATIC] == "Achromatic colour: no hue, V = 0."
    assert xyzwsv.MESSAGES[MSG_OUTSIDE] == (
        "Note: the colour lies outside the object colours (W or S < 0).")
    assert "NaN" in xyzwsv.MESSAGES[MSG_MISSING]
    assert len(set(xyzwsv.MESSAGES)) == len(xyzwsv.MESSAGES) == len(Message)

# Worked colours: expected texts at the given decimals (x, y, edge: 5; the rest: 4).
WORKED = [
    ("preset green", (55.0609, 84.1342, 8.3757), Message.NONE, False,
     dict(x="0.37312", y="0.57013", **{"lambda": "561.1000"}, edgeX="0.38096",
          edgeY="0.61681", yS="76.0342", yV="91.2775", W="0.0810", S="0.0860", V="0.8330")),
    ("purple straight below E", (40, 20, 60), Message.NONE, True,
     dict(x="0.33333", y="0.16667", **{"lambda": "-554.4362"}, edgeX="0.33333",
          edgeY="0.07891", yS="6.2030", yV="13.3555", W="0.1380", S="0.3976", V="0.4645")),
    ("beyond the spectral locus", (0, 100, 0), MSG_OUTSIDE, False,
     dict(x="0.00000", y="1.00000", **{"lambda": "521.1204"}, yV="73.0553", W="-0.1105",
          S="-0.4096", V="1.5201")),
    ("chromaticity of the 700 nm point", (73.469, 26.531, 0), Message.NONE, True,
     dict(**{"lambda": "-493.8833"}, yV="34.3896", S="0.2285", V="0.7715")),
    ("purple slightly outside the surface colours", (30, 10, 2), MSG_OUTSIDE, True,
     dict(x="0.71429", y="0.23810", edgeX="0.68946", edgeY="0.24430", W="-0.0098",
          S="0.6877", V="0.3221")),
]


def decimals_of(text):
    return len(text.split(".")[1])


@pytest.mark.parametrize("what, XYZ, message, purple, fields", WORKED, ids=[w[0] for w in WORKED])
def test_worked_colours(what, XYZ, message, purple, fields):
    r = xyzwsv.characterise(XYZ)
    assert r["ok"] == True  # noqa: E712 - a 0-d NumPy bool
    assert r["message"] == message
    assert r["purple"] == purple
    for name, text in fields.items():
        assert f"{float(r[name]):.{decimals_of(text)}f}" == text, name
    assert float(r["W"] + r["S"] + r["V"]) == pytest.approx(1, abs=1e-12)


def test_worked_colours_in_one_array_equal_each_alone():
    colours = np.array([w[1] for w in WORKED], dtype=float)
    together = xyzwsv.characterise(colours)
    for i, colour in enumerate(colours):
        alone = xyzwsv.characterise(colour)
        for name in xyzwsv.RESULT_FIELDS:
            assert together[name][i] == alone[name], name


def test_red_end_stays_inside_the_object_colours_by_a_hair():
    r = xyzwsv.characterise([73.469, 26.531, 0])
    assert -1e-7 < r["W"] < 0
    assert r["message"] == Message.NONE


@pytest.mark.parametrize("value, W, S", [(50, 0.5, 0.5), (200, 2, -1)])
def test_achromatic_colours_have_no_hue(value, W, S):
    r = xyzwsv.characterise([value] * 3)
    assert r["ok"] and r["message"] == MSG_ACHROMATIC
    assert (r["W"], r["S"]) == (W, S)
    for name in ("V", "yS", "yV", "pe", "pc"):
        assert r[name] == 0, name
    for name in ("lambda", "edgeX", "edgeY"):  # no hue: no wavelength, no boundary point
        assert np.isnan(r[name]), name
    assert not r["purple"]
    raw = xyzwsv.characterise([value] * 3, raw=True)
    for name in ("lambda", "edgeX", "edgeY"):
        assert raw[name] == 0, name


NAN, INF = math.nan, math.inf
FAILURES = [
    ("all zero", (0, 0, 0), MSG_INVALID, 0, 0, 0),
    ("negative X", (-1, 5, 5), MSG_INVALID, 0, 0, 0),
    ("negative tiny Z", (5, 5, -1e-300), MSG_INVALID, 0, 0, 0),
    ("negative infinity", (-INF, 5, 5), MSG_INVALID, 0, 0, 0),
    ("no luminance", (10, 0, 10), MSG_ZERO_Y, 0.5, 0, 0),
    # An infinite component is beyond the computable range, not a fault of the colour.
    ("X infinite", (INF, 5, 5), MSG_NOT_COMPUTABLE, NAN, 0, 0),
    ("sum overflows", (1e308, 1e308, 1e308), MSG_ZERO_Y, 0, 0, 0),
    ("Y infinite", (5, INF, 5), MSG_NOT_COMPUTABLE, 0, NAN, -1),
    ("all infinite", (INF, INF, INF), MSG_NOT_COMPUTABLE, NAN, NAN, -1),
    ("NaN X", (NAN, 5, 5), MSG_MISSING, NAN, NAN, -1),
    ("NaN Z", (5, 5, NAN), MSG_MISSING, NAN, NAN, -1),
]


def same(a, b):
    """Equal, with -0 unequal to 0 and any NaN equal to any NaN; texts and flags plainly."""
    if isinstance(a, (str, bool, np.bool_)):
        return a == b
    a, b = float(a), float(b)
    return (math.isnan(a) and math.isnan(b)) or (a == b and math.copysign(1, a) == math.copysign(1, b))


def test_failure_rows_keep_only_their_traces_in_raw_results():
    r = xyzwsv.characterise([f[1] for f in FAILURES], raw=True)
    for i, (what, _, message, x, y, yV) in enumerate(FAILURES):
        assert not r["ok"][i], what
        assert r["message"][i] == message, what
        assert same(r["x"][i], x) and same(r["y"][i], y) and same(r["yV"][i], yV), what
        for name in ("lambda", "edgeX", "edgeY", "yS", "W", "S", "V", "pe", "pc"):
            assert r[name][i] == 0, (what, name)
        assert not r["purple"][i], what


def test_every_number_of_a_failure_row_is_nan():
    r = xyzwsv.characterise([f[1] for f in FAILURES])
    for i, (what, _, message, *_) in enumerate(FAILURES):
        assert not r["ok"][i] and not r["purple"][i], what
        assert r["message"][i] == message, what
        for name in xyzwsv.RESULT_FIELDS:
            if r[name].dtype == np.float64:
                assert np.isnan(r[name][i]), (what, name)


@pytest.mark.parametrize("XYZ", [(NAN, 5, 5), (5, NAN, 5), (5, 5, NAN), (NAN, NAN, NAN),
                                 (-1, NAN, 5), (INF, 5, NAN)],
                         ids=["X", "Y", "Z", "all", "with a negative", "with an infinity"])
def test_a_nan_component_is_a_missing_value_whatever_else(XYZ):
    for raw in (False, True):
        r = xyzwsv.characterise(XYZ, raw=raw)
        assert r["message"] == MSG_MISSING and not r["ok"]


def test_nan_marks_only_what_is_undefined():
    # The defined results of characterised rows are the raw ones, bit for bit.
    colours = np.concatenate([ROWS, np.random.default_rng(3).uniform(0, 100, (500, 3))])
    r, raw = xyzwsv.characterise(colours), xyzwsv.characterise(colours, raw=True)
    hue = r["ok"] & (r["message"] != MSG_ACHROMATIC)
    for name in xyzwsv.RESULT_FIELDS:
        if r[name].dtype != np.float64:
            np.testing.assert_array_equal(r[name], raw[name], err_msg=name)
            continue
        defined = ~np.isnan(r[name])
        assert np.array_equal(r[name][defined].view(np.int64), raw[name][defined].view(np.int64))
        if name in ("lambda", "edgeX", "edgeY", "alpha"):
            np.testing.assert_array_equal(defined, hue, err_msg=name)
        else:
            np.testing.assert_array_equal(defined, r["ok"], err_msg=name)


def test_negative_zero_is_accepted():
    r = xyzwsv.characterise([-0.0, 5, 5])
    assert r["ok"] and math.copysign(1, r["x"]) == -1 and r["message"] == MSG_OUTSIDE


# ---- shapes -------------------------------------------------------------------------------

ROWS = np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60], [50, 50, 50], [-1, 2, 3],
                 [30, 10, 2], [0, 100, 0]])


@pytest.mark.parametrize("XYZ, shape", [
    (ROWS[0], ()),
    (ROWS[0].tolist(), ()),
    (ROWS, (6,)),
    (ROWS.reshape(2, 3, 3), (2, 3)),
    (np.stack([ROWS, ROWS[::-1]]), (2, 6)),
    (np.zeros((0, 3)), (0,)),
    (np.zeros((2, 0, 3)), (2, 0)),
    (ROWS.astype(np.float32), (6,)),
    (np.array([[1, 2, 3], [4, 5, 6]], dtype=np.int64), (2,)),
    (np.asfortranarray(ROWS), (6,)),
    (ROWS[::2], (3,)),
    (np.transpose(np.stack([ROWS, ROWS]), (1, 0, 2)), (6, 2)),  # axes that do not merge
], ids=["row", "list row", "(N,3)", "(2,N,3)", "(2,6,3)", "empty", "(2,0,3)", "float32",
        "int64", "Fortran order", "strided", "transposed"])
def test_shapes(XYZ, shape):
    r = xyzwsv.characterise(XYZ)
    assert set(r) == set(xyzwsv.RESULT_FIELDS)
    for name, values in r.items():
        assert isinstance(values, np.ndarray) and values.shape == shape, name
    assert r["ok"].dtype == bool and r["purple"].dtype == bool
    assert r["message"].dtype == np.uint8 and r["x"].dtype == np.float64
    # Element by element the same as one colour at a time, in C order.
    a = np.asarray(XYZ, dtype=np.float64)
    for index in np.ndindex(*shape):
        alone = xyzwsv.characterise(a[index])
        for name in xyzwsv.RESULT_FIELDS:
            assert same(r[name][index], alone[name][()]), (index, name)


def test_message_texts_share_a_few_str_objects():
    r = xyzwsv.characterise(np.tile(ROWS, (1000, 1)))
    texts = xyzwsv.message_texts(r["message"])
    assert texts.shape == r["message"].shape
    assert len({id(m) for m in texts}) <= len(xyzwsv.MESSAGES)
    assert texts[3] == xyzwsv.MESSAGES[MSG_INVALID] and texts[0] == ""


@pytest.mark.parametrize("codes, error", [([0.5], TypeError), ([-1], ValueError),
                                          ([len(Message)], ValueError)])
def test_message_texts_refuse_what_is_no_code(codes, error):
    with pytest.raises(error):
        xyzwsv.message_texts(np.array(codes))


@pytest.mark.parametrize("XYZ", [
    5.0, [1, 2], [[1, 2, 3, 4]], np.zeros((3, 2)), np.zeros((3, 0)), [[1, 2, 3], [1, 2]],
    ["a", "b", "c"], np.zeros(3, dtype=complex),
], ids=["scalar", "two values", "four columns", "(3,2)", "(3,0)", "ragged", "texts", "complex"])
def test_wrong_input_raises_value_error(XYZ):
    with pytest.raises(ValueError, match="XYZ"):
        xyzwsv.characterise(XYZ)


def test_pandas_style_table_is_one_call():
    r = xyzwsv.characterise(ROWS)
    assert list(r) == list(xyzwsv.RESULT_FIELDS)
    assert {len(v) for v in r.values()} == {len(ROWS)}


# ---- purities -----------------------------------------------------------------------------

E = 0.3333333333333333


def towards(point, t, Y=30.0):
    """The colour of luminance Y at E + t (point - E)."""
    x = E + t * (point[0] - E)
    y = E + t * (point[1] - E)
    return [x * (Y / y), Y, (1 - x - y) * (Y / y)]


def locus(nm):
    return xyzwsv.wavelength_chromaticity(nm)


PURPLE_MIDDLE = (locus(380) + locus(780)) / 2

PURITY_CASES = [
    ("550 nm on the locus", locus(550), 1.0, False),
    ("halfway from E to 550 nm", locus(550), 0.5, False),
    ("a tenth of the way to 470 nm", locus(470), 0.1, False),
    ("halfway from E to the purple line", PURPLE_MIDDLE, 0.5, True),
    ("on the purple line", PURPLE_MIDDLE, 1.0, True),
    ("beyond 520 nm, outside the locus", locus(520), 1.05, False),
]


@pytest.mark.parametrize("what, point, t, purple", PURITY_CASES, ids=[c[0] for c in PURITY_CASES])
def test_purities_of_constructed_colours(what, point, t, purple):
    r = xyzwsv.characterise(towards(point, t))
    assert r["ok"] and r["purple"] == purple
    assert r["edgeX"] == pytest.approx(point[0], abs=1e-12)
    assert r["edgeY"] == pytest.approx(point[1], abs=1e-12)
    assert r["pe"] == pytest.approx(t, abs=1e-12)
    assert r["pc"] == pytest.approx(t * point[1] / r["y"], abs=1e-12)


def test_colorimetric_purity_is_the_boundary_colours_luminance_share():
    r = xyzwsv.characterise(ROWS)
    chromatic = r["ok"] & (r["message"] != MSG_ACHROMATIC)
    assert chromatic.sum() == 4
    np.testing.assert_array_equal(r["pc"][chromatic],
                                  r["pe"][chromatic] * (r["edgeY"][chromatic] / r["y"][chromatic]))
    np.testing.assert_allclose(r["yS"][chromatic], r["pc"][chromatic] * ROWS[chromatic, 1],
                               rtol=1e-12)
    assert r["pe"][5] > 1  # (0, 100, 0) lies outside the locus


def test_a_large_array_in_blocks_equals_single_rows():
    rng = np.random.default_rng(7)
    a = rng.uniform(0, 120, size=(3 * 65536 + 5, 3))  # several compiled blocks
    r = xyzwsv.characterise(a)
    for i in (0, 65535, 65536, 131072, len(a) - 1):
        alone = xyzwsv.characterise(a[i])
        for name in xyzwsv.RESULT_FIELDS:
            assert same(r[name][i], alone[name][()]), (i, name)
