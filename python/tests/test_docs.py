"""The package's own documentation: its example runs, help() names every function."""

import doctest
import pydoc

import xyzwsv


def test_module_example_runs():
    failed, attempted = doctest.testmod(xyzwsv)
    assert attempted > 0 and failed == 0


def test_help_names_every_function():
    text = pydoc.render_doc(xyzwsv, renderer=pydoc.plaintext)
    for name in ("characterise", "characterise_frame", "characterise_xarray", "message_texts",
                 "report", "reference_tests", "wavelength_chromaticity", "full_colour_luminance",
                 "sensor_xyz", "spectrum_to_xyz", "check_sensor_bands"):
        assert name in text
        assert getattr(xyzwsv, name).__doc__
