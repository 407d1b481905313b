"""wavelength_chromaticity() and full_colour_luminance() on the worked wavelengths."""

import numpy as np
import pytest

import xyzwsv


def test_whole_and_half_wavelengths_read_the_table():
    xy = xyzwsv.wavelength_chromaticity([500, 500.5])
    assert xy[0].tolist() == [0.00816803, 0.53842307]
    assert xy[1] == pytest.approx([0.00722644, 0.550745765], abs=1e-15)


@pytest.mark.parametrize("nm, x, y", [(-500, 0.56565, 0.18680), (-380, 0.44178, 0.55698),
                                      (-494, 0.72907, 0.26270), (-493, 0.70377, 0.29616)])
def test_complementary_wavelengths(nm, x, y):
    assert xyzwsv.wavelength_chromaticity(nm) == pytest.approx([x, y], abs=5e-6)


def test_out_of_range_is_nan():
    bad = [379.999, 780.001, np.inf, -np.inf, -0.0, -379.5, -781, np.nan]
    assert np.isnan(xyzwsv.wavelength_chromaticity(bad)).all()
    assert np.isnan(xyzwsv.full_colour_luminance(bad + [379.9, 780.1])).all()


FULL_COLOUR = {380: "0.6033", 400: "0.5823", 450: "2.1399", 480: "17.0739", 490: "44.6868",
               493: "60.1280", 493.5: "63.1914", 494: "65.6442", 500: "67.3126",
               520: "72.7173", 550: "84.1250", 560: "90.4288", 570: "99.2460",
               580: "83.6175", 600: "55.3196", 650: "35.8925", 700: "34.3896",
               780: "34.3896"}


def test_full_colour_luminance_of_the_worked_wavelengths():
    yV = xyzwsv.full_colour_luminance(list(FULL_COLOUR))
    assert [f"{v:.4f}" for v in yV] == list(FULL_COLOUR.values())


def test_shapes_follow_the_wavelengths():
    lam = np.linspace(380, 780, 12).reshape(3, 4)
    assert xyzwsv.wavelength_chromaticity(lam).shape == (3, 4, 2)
    assert xyzwsv.full_colour_luminance(lam).shape == (3, 4)
    assert xyzwsv.wavelength_chromaticity(550).shape == (2,)
    assert xyzwsv.full_colour_luminance(550).shape == ()
    # Vectorised equals one at a time.
    for nm, yV in zip(lam.ravel(), xyzwsv.full_colour_luminance(lam).ravel()):
        assert xyzwsv.full_colour_luminance(nm) == yV


def test_texts_are_refused():
    with pytest.raises(ValueError, match="lam"):
        xyzwsv.wavelength_chromaticity(["550"])
