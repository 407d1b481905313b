"""spectrum_to_xyz: the CIE route from spectra to X, Y, Z, vectorised over any number of
spectra (a hyperspectral cube too), on every core, with clear errors."""

import warnings

import numpy as np
import pytest

import xyzwsv

NM5 = np.arange(380.0, 781.0, 5.0)
NM1 = np.arange(360.0, 831.0, 1.0)


def smooth(nm, centre=550.0, width=60.0):
    return 0.2 + 0.6 * np.exp(-(((nm - centre) / width) ** 2))


def test_perfect_white_is_e_and_a_line_is_its_own_wavelength():
    assert xyzwsv.spectrum_to_xyz(NM5, np.ones(len(NM5))).tolist() == [100.0, 100.0, 100.0]
    lines = np.eye(len(NM1))[(NM1 >= 420) & (NM1 <= 690)]
    r = xyzwsv.characterise(xyzwsv.spectrum_to_xyz(NM1, lines, kind="emission"))
    np.testing.assert_allclose(r["lambda"], np.arange(420, 691), atol=1e-3)
    np.testing.assert_allclose(r["pe"], 1, atol=1e-5)


def test_light_sources_keep_their_hue_but_have_no_contents_and_no_water_colour_class():
    # LEDs whose hues a lake could have (blue, green, brown): as object colours of the same
    # chromaticity they would get a Forel-Ule class.
    leds = np.exp(-0.5 * ((NM1[None, :] - np.array([[485.0], [530.0], [590.0]])) / 10) ** 2)
    XYZ = xyzwsv.spectrum_to_xyz(NM1, leds, kind="emission")
    as_object = xyzwsv.characterise(XYZ)
    light = xyzwsv.characterise(XYZ, light_source=True)
    assert as_object["fu"].all()
    assert not light["fu"].any() and light["ok"].all()
    assert (light["message"] == xyzwsv.Message.LIGHT_SOURCE).all()
    assert "Forel-Ule" in xyzwsv.message_texts(light["message"])[0]
    for name in ("yS", "yV", "W", "S", "V"):
        assert np.isnan(light[name]).all(), name
    for name in ("x", "y", "lambda", "edgeX", "edgeY", "pe", "pc", "alpha"):
        assert light[name].tobytes() == as_object[name].tobytes(), name


@pytest.mark.parametrize("arguments, error, match", [
    (dict(light_source=True, sensor="OLCI"), ValueError, "reflectances"),
    (dict(light_source="yes"), TypeError, "not str"),
])
def test_light_source_refuses_what_is_no_light_source(arguments, error, match):
    with pytest.raises(error, match=match):
        xyzwsv.characterise([60.0, 100.0, 20.0], **arguments)


def test_hyperspectral_cube_gives_one_colour_per_pixel():
    rng = np.random.default_rng(8)
    # (rows, cols, bands)
    cube = (smooth(NM5) * rng.uniform(0.5, 1.5, (6, 7, 1))).astype(np.float32)
    xyz = xyzwsv.spectrum_to_xyz(NM5, cube)
    assert xyz.shape == (6, 7, 3) and xyz.dtype == np.float64
    # Pixel by pixel, band first, float64 of the same values, any thread count: the same bits.
    alone = np.array([[xyzwsv.spectrum_to_xyz(NM5, px.astype(np.float64)) for px in row]
                      for row in cube])
    assert alone.tobytes() == xyz.tobytes()
    band_first = np.moveaxis(cube, -1, 0)
    assert xyzwsv.spectrum_to_xyz(NM5, band_first, axis=0, threads=1).tobytes() == xyz.tobytes()


def test_any_thread_count_gives_the_same_bits_and_counts():
    rng = np.random.default_rng(9)
    values = smooth(NM5) * rng.uniform(0.2, 2.0, (1000, 1))
    values[::7] *= 100  # percent
    values[500, 3] = np.nan
    with pytest.warns(UserWarning, match="^143 spectra"):
        one = xyzwsv.spectrum_to_xyz(NM5, values, threads=1)
    for threads in (2, 5, 64):
        with pytest.warns(UserWarning, match="^143 spectra have most values above 1.5"):
            assert xyzwsv.spectrum_to_xyz(NM5, values, threads=threads).tobytes() == one.tobytes()
    values[610, 40] = -np.inf  # the first infinity is named, in whichever part it lies
    values[900, 2] = np.inf
    with pytest.raises(ValueError, match=r"\(610,\) holds an infinite value at 580.0 nm"):
        xyzwsv.spectrum_to_xyz(NM5, values, threads=8)


def test_additive_and_sampling_agree():
    a, b = smooth(NM1, 480), smooth(NM1, 620)
    xyz = xyzwsv.spectrum_to_xyz(NM1, [a, b, a + b])
    np.testing.assert_allclose(xyz[0] + xyz[1], xyz[2], rtol=1e-13)
    # A smooth spectrum sampled at 5 nm (Sprague) and at 1 nm.
    five, one = xyzwsv.spectrum_to_xyz(NM5, smooth(NM5)), xyzwsv.spectrum_to_xyz(NM1, smooth(NM1))
    np.testing.assert_allclose(five, one, rtol=1e-4)


def test_missing_spectra_are_nan_and_notes_are_warnings():
    values = np.stack([smooth(NM5), smooth(NM5)])
    values[1, 10] = np.nan
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        xyz = xyzwsv.spectrum_to_xyz(NM5, values)
    assert not np.isnan(xyz[0]).any() and np.isnan(xyz[1]).all()
    with pytest.warns(UserWarning, match="cover 400 to 700 nm"):
        xyzwsv.spectrum_to_xyz(np.arange(400.0, 701, 10), np.ones(31))
    with pytest.warns(UserWarning, match="1 spectra have most values above 1.5: percent"):
        xyzwsv.spectrum_to_xyz(NM5, [smooth(NM5) * 100, smooth(NM5)])
    with pytest.warns(UserWarning, match="1 light sources have no luminance"):
        xyz = xyzwsv.spectrum_to_xyz(NM5, [smooth(NM5), np.zeros(len(NM5))], kind="emission")
    assert np.isnan(xyz[1]).all() and xyz[0, 1] == 100


@pytest.mark.parametrize("wavelengths, values, options, error, text", [
    ([400, 500], [1, 1], {}, ValueError, "at least 3 samples; got 2"),
    ([400, 500, 500], [1, 1, 1], {}, ValueError, r"wavelengths\[2\] = 500.0 nm repeats"),
    ([400, 600, 500], [1, 1, 1], {}, ValueError, "follows 600.0 nm: the wavelengths must increase"),
    ([250, 500, 600], [1, 1, 1], {}, ValueError, "outside 300 to 1000 nm"),
    ([400, np.nan, 600], [1, 1, 1], {}, ValueError, "not a finite number"),
    ([[400, 500, 600]], [1, 1, 1], {}, ValueError, "one-dimensional"),
    (NM5, np.ones(80), {}, ValueError, "80 samples along axis -1, the wavelengths are 81"),
    (NM5, np.ones((2, 81)), {"axis": 0}, ValueError, "2 samples along axis 0"),
    (NM5, np.ones(81), {"axis": 1}, ValueError, "out of range"),
    (NM5, np.ones(81), {"axis": 1.0}, TypeError, "axis"),
    (NM5, np.ones(81), {"kind": "radiance"}, ValueError,
     "'reflectance', 'transmittance', 'emission'"),
    (NM5, np.ones(81), {"kind": 1}, TypeError, "kind"),
    (NM5, ["a"] * 81, {}, ValueError, "values must hold real numbers"),
    (["400", "500", "600"], [1, 1, 1], {}, ValueError, "wavelengths must hold real numbers"),
    (NM5, np.r_[np.ones(80), np.inf][None].repeat(3, 0), {}, ValueError,
     r"spectrum at \(0,\) holds an infinite value at 780.0 nm"),
], ids=["two samples", "duplicate", "decreasing", "below 300", "NaN wavelength", "2-D wavelengths",
        "too few values", "wrong axis length", "axis out of range", "axis float", "unknown kind",
        "kind number", "texts", "wavelength texts", "infinite value"])
def test_bad_input_is_a_clear_error(wavelengths, values, options, error, text):
    with pytest.raises(error, match=text):
        xyzwsv.spectrum_to_xyz(wavelengths, values, **options)


def test_dask_values_are_refused():
    dsa = pytest.importorskip("dask.array")
    with pytest.raises(TypeError, match="map_blocks"):
        xyzwsv.spectrum_to_xyz(NM5, dsa.ones((4, 81), chunks=2))
