"""The package's own documentation: the examples of every module run, help() names every
function."""

import doctest
import importlib
import pkgutil
import pydoc

import pytest

import xyzwsv

# Every module of the package, found rather than listed, so that a new one is covered too.
MODULES = ["xyzwsv"] + [f"xyzwsv.{m.name}" for m in pkgutil.iter_modules(xyzwsv.__path__)]
# The examples that need an optional package.
NEEDS = {"xyzwsv._pandas": "pandas", "xyzwsv._xarray": "xarray"}


def test_module_example_runs():
    failed, attempted = doctest.testmod(xyzwsv)
    assert attempted > 0 and failed == 0


@pytest.mark.parametrize("name", MODULES)
def test_every_module_s_examples_run(name):
    if name in NEEDS:
        pytest.importorskip(NEEDS[name])
    module = importlib.import_module(name)
    failed, _ = doctest.testmod(module, optionflags=doctest.NORMALIZE_WHITESPACE)
    assert failed == 0


def test_help_names_every_function():
    text = pydoc.render_doc(xyzwsv, renderer=pydoc.plaintext)
    for name in ("characterise", "characterise_frame", "characterise_xarray", "message_texts",
                 "report", "reference_tests", "wavelength_chromaticity", "full_colour_luminance",
                 "sensor_xyz", "spectrum_to_xyz", "check_sensor_bands", "illuminant_white",
                 "from_contents", "designation", "hue_page", "fu_colormap", "write_fu_geotiff",
                 "write_netcdf"):
        assert name in text
        assert getattr(xyzwsv, name).__doc__
