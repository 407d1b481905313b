"""Colour characterisation after Zarev on NumPy arrays, pandas tables and xarray/dask rasters,
with the exact engine of xyzwsv.

From the tristimulus values X, Y, Z of a colour (white point E, Y of the ideal white = 100)
the package computes the chromaticity x, y, the dominant wavelength (for purples the
complementary wavelength, written negative), the boundary point of the hue on the CIE 1931
spectral locus closed by the purple line, the luminances yS and yV, the white, black and
full-colour contents W, S, V (W + S + V = 1), and the excitation and colorimetric purities
pe and pc, and for water colour the hue angle alpha around E and its Forel-Ule class fu.
Every number is bit for bit what the window and ``xyzwsv-cli`` compute: the same C++ code,
compiled with the same floating-point flags.

Water colour: alpha = atan2(y - 1/3, x - 1/3) in degrees, [0, 360), 0 towards red and
counter-clockwise; fu is the class 1 (indigo blue) to 21 (brown) of the Forel-Ule scale
of 2013 whose hue-angle limits contain alpha, 0 meaning no class (a hue above 232 degrees, a
violet or purple that no natural water has, or no hue at all). Satellite band reflectances
go through :func:`sensor_xyz` and ``characterise(xyz, sensor=NAME)``, which corrects alpha by
the sensor's published polynomial before classing it; a measured spectrum goes through
:func:`spectrum_to_xyz` (the CIE 1931 observer itself) and needs no correction.

Any white point and observer: ``white=`` (a name of :data:`WHITE_POINTS`, "E", "A", "C",
"D50", "D65", or an (x, y) pair; default "E") and ``observer=`` (2 for CIE 1931, 10 for CIE
1964; default 2) on every characterising function, and ``observer=``, ``illuminant=`` on
:func:`spectrum_to_xyz`. The defaults give the results bit for bit as they always were. The
hue angle alpha and the Forel-Ule class fu are defined around E in the CIE 1931 diagram (so
the water-colour literature defines them): with another white point or observer they are NaN
and 0, and the satellite sensors work only with the defaults. Results of another reference
say so: a Dataset's and a DataFrame's attributes ``white_point``, ``white_point_xy`` and
``observer``, which results of E with 2 degrees leave out.

Undefined is NaN: every number of a colour that could not be characterised (``ok`` False:
invalid input, zero luminance, no boundary hit, values beyond the range of doubles, or a
missing value, i.e. a NaN in X, Y or Z or a masked value), the wavelength, boundary point
and hue angle alpha of an achromatic colour, and yV where there is no full colour; fu is 0
wherever alpha is NaN. ``raw=True`` gives the engine's record values (0 and -1
placeholders) instead.
Messages are one-byte codes: ``MESSAGES[code]`` is the text (in English; the window and the
command line say the same in German), :class:`Message` names them.
Complex input is a TypeError everywhere. Ctrl-C stops a long call within a fraction of a
second.

Functions
---------
characterise(XYZ, *, fields=None, raw=False, threads=None, sensor=None, white="E", observer=2)
    Arrays of shape (..., 3) to a dict of result arrays of shape (...), on every core.
sensor_xyz(rrs, sensor, axis=-1)
    Band reflectances of a satellite sensor (a name of SENSORS) to X, Y, Z, shape (..., 3).
check_sensor_bands(sensor, wavelengths)
    ValueError unless the wavelengths are the sensor's bands in order, each within 1 nm.
spectrum_to_xyz(wavelengths, values, kind="reflectance", axis=-1, *, observer=2, illuminant="E")
    Spectra (one, a table, a hyperspectral cube) to X, Y, Z, shape (..., 3), on every core.
illuminant_white(illuminant, observer=2)
    The perfect reflector's chromaticity under an illuminant: the white of its spectra.
read_table(path, *, sensor=None, separator=None, keep="all")
    A user's table of X, Y, Z (or a sensor's bands) read as xyzwsv-cli batch reads it: tabs,
    semicolons with decimal commas, an instrument's leading lines, columns by name.
read_spectrum(path, *, separator=None)
    A file of spectra read as xyzwsv-cli spectrum reads it, for spectrum_to_xyz.
characterise_frame(df, columns=("X", "Y", "Z"))
    A pandas DataFrame to a DataFrame of results with the same index (needs pandas).
characterise_xarray(da, dim="band", sensor=None), or da.xyzwsv.characterise(dim)
    A DataArray with X, Y, Z (or a sensor's bands) along dim to a Dataset; lazy on dask
    (needs xarray).
write_fu_geotiff(ds, path), write_netcdf(ds, path)
    A Dataset of characterise_xarray to a tiled, compressed GeoTIFF of its Forel-Ule classes
    with the FU colour table, or to NetCDF with CF attributes; CRS and transform kept
    (need rasterio and rioxarray, or netCDF4).
fu_colormap()
    A matplotlib colormap and norm of the Forel-Ule classes (FU_COLOURS; 0 transparent).
message_texts(codes)
    The texts of message codes (English).
report(X, Y, Z, *, white="E", observer=2)
    The window's lines for "Berechnen" (German, as the program prints them).
from_contents(lambda_, W, S, *, return_message=False, threads=None)
    Zarev's designation (hue, white and black content) back to X, Y, Z, shape (..., 3).
designation(result)
    The designation texts "W=0.060, S=0.286, V(576.4; 90.0)=0.654" of characterise() results.
hue_page(lambda_, step=0.1)
    One hue's colours on a grid of contents: (frame, svg), a DataFrame and the SVG page.
reference_tests()
    The 93 lines of "Test Tab. I/II" (Zarev's published tables beside the engine's values).
wavelength_chromaticity(lam)
    Chromaticity of wavelengths on the closed colour boundary, shape (..., 2).
full_colour_luminance(lam)
    Luminance yV of the full colour of each wavelength's hue.
uncertainty(xyz, cov, *, method="auto", trials=None, seed=0)
    The uncertainty of every result (GUM linear or Monte Carlo), a dict of arrays.
uncertainty_xy(x, y, Y, u_x, u_y, r_xy=0.0, u_Y=0.0, **options)
    The same from a datasheet's chromaticity tolerances.
uncertainty_xarray(da, u, r=(0, 0, 0), dim="band", **options)
    The same for X, Y, Z along a DataArray's dim, as a Dataset (lazy on dask).
spectrum_uncertainty(wavelengths, values, components, kind="reflectance", **options)
    The same from a spectrum's uncertainty components, with the budget of each.

Example
-------
>>> import numpy as np, xyzwsv
>>> r = xyzwsv.characterise(np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60], [50, 50, 50]]))
>>> r["lambda"].round(4).tolist(), r["V"].round(4).tolist()
([561.1, -554.4362, nan], [0.833, 0.4645, 0.0])
>>> [xyzwsv.Message(code).name for code in r["message"]]
['NONE', 'NONE', 'ACHROMATIC']
>>> rrs = [0.04376, 0.02783, 0.02534, 0.0208, 0.01462, 0.00549, 0.00041, 0.00161, 0.00164,
...        0.00179, 0.00153]  # Sentinel-3 OLCI, clear blue water
>>> w = xyzwsv.characterise(xyzwsv.sensor_xyz(rrs, "OLCI"), sensor="OLCI")
>>> round(float(w["alpha"]), 2), int(w["fu"])
(221.77, 2)
"""

from importlib.metadata import PackageNotFoundError, version as _version

from . import _accessor  # noqa: F401 - registers da.xyzwsv once xarray is imported
from ._characterise import characterise
from ._contents import from_contents
from ._designation import designation
from ._files import SpectrumFile, TableFile, read_spectrum, read_table
from ._hue_page import HuePage, hue_page
from ._locus import full_colour_luminance, wavelength_chromaticity
from ._palette import FU_COLOURS, fu_colormap
from ._pandas import characterise_frame
from ._raster_io import write_fu_geotiff, write_netcdf
from ._reference import ILLUMINANTS, OBSERVERS, WHITE_POINTS, illuminant_white
from ._reports import reference_tests, report
from ._sensor import check_sensor_bands, sensor_xyz
from ._spectrum import spectrum_to_xyz
from ._tables import COLUMN_NAMES, MESSAGES, RESULT_FIELDS, SENSORS, Message, message_texts
from ._uncertainty import LINEAR_LIMITS, spectrum_uncertainty, uncertainty, uncertainty_xy
from ._xarray import characterise_xarray
from ._uncertainty_xarray import uncertainty_xarray

__all__ = [
    "characterise",
    "read_table",
    "read_spectrum",
    "TableFile",
    "SpectrumFile",
    "characterise_frame",
    "characterise_xarray",
    "write_fu_geotiff",
    "write_netcdf",
    "fu_colormap",
    "FU_COLOURS",
    "message_texts",
    "report",
    "reference_tests",
    "from_contents",
    "designation",
    "hue_page",
    "HuePage",
    "wavelength_chromaticity",
    "full_colour_luminance",
    "sensor_xyz",
    "check_sensor_bands",
    "spectrum_to_xyz",
    "illuminant_white",
    "WHITE_POINTS",
    "OBSERVERS",
    "ILLUMINANTS",
    "SENSORS",
    "RESULT_FIELDS",
    "COLUMN_NAMES",
    "MESSAGES",
    "Message",
    "uncertainty",
    "uncertainty_xy",
    "uncertainty_xarray",
    "spectrum_uncertainty",
    "LINEAR_LIMITS",
]

try:
    __version__ = _version("xyzwsv")
except PackageNotFoundError:  # imported from a build directory without metadata
    __version__ = "unknown"
