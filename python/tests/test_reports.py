"""report() and reference_tests(): the window's lines, as xyzwsv-cli prints them."""

import re

import numpy as np
import pytest

import xyzwsv
from conftest import PROJECT

INVALID = "  Ungültige Farbwerte (X,Y,Z >= 0, Summe > 0)."

WORKED_BLOCKS = [
    (("55.0609", "84.1342", "8.3757"),
     ["X=55.0609  Y=84.1342  Z=8.3757", "  x=0.37312  y=0.57013", "  Lambda       = 561.1 nm",
      "  Randpunkt    x=0.38096  y=0.61681", "  yS_ (Spektr.)= 76.034", "  yV_ (Vollst.)= 91.277",
      "  W = 0.0810    S = 0.0860    V = 0.8330",
      "  Kennzeichnung: W=0.081, S=0.086, V(561.1; 91.3)=0.833", ""]),
    (("30", "10", "2"),
     ["X=30.0000  Y=10.0000  Z=2.0000", "  x=0.71429  y=0.23810",
      "  Lambda       = -494.9 nm (Purpur, Gegenwellenlänge)",
      "  Randpunkt    x=0.68946  y=0.24430", "  yS_ (Spektr.)= 10.976", "  yV_ (Vollst.)= 34.082",
      "  W = -0.0098    S = 0.6877    V = 0.3221",
      "  Kennzeichnung: W=-0.010, S=0.688, V(-494.9; 34.1)=0.322",
      "  Achtung: Farbe liegt außerhalb des Körperfarbenbereichs (W oder S < 0).", ""]),
    (("50", "50", "50"),
     ["X=50.0000  Y=50.0000  Z=50.0000", "  x=0.33333  y=0.33333",
      "  W = 0.5000    S = 0.5000    V = 0.0000", "  Unbunte Farbe: kein Farbton, V = 0.", ""]),
    (("-1", "84.1342", "8.3757"), ["X=-1.0000  Y=84.1342  Z=8.3757", INVALID, ""]),
    (("", "", ""), ["X=0.0000  Y=0.0000  Z=0.0000", INVALID, ""]),
    ((" 1,5 ", "abc", "nan"), ["X=1.5000  Y=0.0000  Z=NaN",
                               "  Kein Schnittpunkt mit dem Spektralzug gefunden.", ""]),
]


@pytest.mark.parametrize("fields, lines", WORKED_BLOCKS)
def test_worked_blocks(fields, lines):
    assert xyzwsv.report(*fields) == lines


@pytest.mark.parametrize("numbers, texts", [
    ((55.0609, 84.1342, 8.3757), ("55,0609", "84,1342", "8,3757")),
    ((30, 10, 2), ("30", "10", "2")),
    ((np.float64(40), np.int32(20), np.float32(60)), ("40", "20", "60")),
    ((float("inf"), 1e-300, -0.0), ("+Infinity", "1e-300", "-0")),
])
def test_numbers_read_as_exactly_as_their_texts(numbers, texts):
    assert xyzwsv.report(*numbers) == xyzwsv.report(*texts)


@pytest.mark.parametrize("bad", [True, None, [1.0], b"1"])
def test_other_field_types_are_refused(bad):
    with pytest.raises(TypeError):
        xyzwsv.report(bad, 1, 1)


# Texts that are wholly numbers: the command line reads them as the window does.
WHOLE_NUMBER_FIELDS = [f for f, _ in WORKED_BLOCKS[:4]] + [
    ("12,5", "7.25", "3"), ("1e-9", "2e-9", "3e-9"), ("0", "100", "0")]


@pytest.mark.parametrize("fields", WHOLE_NUMBER_FIELDS)
def test_report_equals_the_command_line(cli, fields):
    status, out, _ = cli("report", "--", *fields)
    assert status == 0
    assert out == "".join(line + "\n" for line in xyzwsv.report(*fields))


@pytest.mark.parametrize("white, observer, options", [
    ("D65", 10, ("--white", "D65", "--observer", "10")),
    ((0.3127, 0.329), 2, ("--white", "0.3127,0.329")),
    ("E", 10, ("--observer", "10")),
])
@pytest.mark.parametrize("fields", [("95.047", "100", "108.883"), ("40", "20", "60"),
                                    ("30", "10", "2"), ("-1", "5", "5")])
def test_report_against_a_reference_equals_the_command_line(cli, fields, white, observer,
                                                           options):
    status, out, err = cli("report", *options, "--", *fields)
    assert status == 0, err
    lines = xyzwsv.report(*fields, white=white, observer=observer)
    assert lines[1].startswith("  Weißpunkt ")
    assert out == "".join(line + "\n" for line in lines)


@pytest.mark.parametrize("fields", [f for f, _ in WORKED_BLOCKS[4:]])
def test_command_line_refuses_what_only_the_window_reads(cli, fields):
    # report() reads its texts as the window's fields do (empty is 0, "abc" is 0); the
    # command line takes only whole numbers and says so with the usage status.
    status, out, err = cli("report", "--", *fields)
    assert (status, out) == (2, "")
    assert "keine Zahl" in err or "leer" in err


def published_reference_lines():
    """The lines of the reference tests that Zarev's tables fix, shared with the C++ tests."""
    header = (PROJECT / "tests" / "support" / "published_reference_lines.h").read_text("utf-8")
    return re.findall(r'^\s*"(.*)",\s*$', header, flags=re.M)


def test_reference_tests_equal_the_command_line(cli):
    lines = xyzwsv.reference_tests()
    assert len(lines) == 93
    published = published_reference_lines()
    assert len(published) >= 8
    for line in published:
        assert line in lines
    status, out, _ = cli("reference-tests")
    assert status == 0
    assert out == "".join(line + "\n" for line in lines)
