"""characterise(): tristimulus values to the results of every colour, on every core.

>>> r = characterise([[40, 20, 60], [50, 50, 50]], fields=("lambda", "message"))
>>> r["lambda"].round(4).tolist(), r["message"].tolist()
([-554.4362, nan], [0, 4])
"""

from typing import Dict, Iterable, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _engine
from ._arrays import (real_array, refuse_dask, row_blocks, thread_count, warn_overflow,
                      warn_refused_threads)
from ._reference import White, colour_reference, refuse_sensor_reference
from ._tables import DTYPES, RESULT_FIELDS, field_names, sensor_name


def characterise(XYZ: npt.ArrayLike, *, fields: Union[None, str, Iterable[str]] = None,
                 raw: bool = False, threads: Optional[int] = None,
                 sensor: Optional[str] = None, white: White = "E",
                 observer: int = 2, light_source: bool = False) -> Dict[str, np.ndarray]:
    """Characterise colours given by their tristimulus values.

    Parameters
    ----------
    XYZ : array_like, shape (..., 3)
        X, Y, Z on the last axis (relative to the white point, whose Y = 100). Any real
        dtype (float32 and float64 are read in place); a single colour is a row of shape (3,).
        The masked values of a masked array are missing values.
    fields : str or iterable of str, optional
        The results to compute and return (names of :data:`RESULT_FIELDS`); all by default.
        A map of the dominant wavelength needs only ``fields=("lambda",)``.
    raw : bool, default False
        False: every number that is undefined for a row is NaN (see Notes). True: every
        number is the engine's record value bit for bit, placeholders included, as
        ``xyzwsv-cli batch`` prints it.
    threads : int, optional
        Threads to compute on; all available cores by default. The results are identical for
        every thread count. The interpreter lock is released while the engine runs.
    sensor : str, optional
        The satellite sensor whose bands gave X, Y, Z (:func:`sensor_xyz`, a name of
        :data:`SENSORS`): ``alpha`` is then the hue angle corrected by the sensor's
        polynomial and ``fu`` the class of the corrected angle. Every other result is the
        same as without it. None (default): X, Y, Z measured or from a full spectrum.
        A sensor works only with the default white point and observer (ValueError otherwise).
    white : str or (float, float), default "E"
        The white point the hues are seen from: a name of :data:`WHITE_POINTS` ("E", "A",
        "C", "D50", "D65", taken for the observer) or its chromaticity (x, y), which must lie
        inside the observer's spectral locus and purple line. For spectra under an
        illuminant, :func:`illuminant_white` gives the point ``xyzwsv-cli spectrum`` takes.
    observer : {2, 10}, default 2
        The CIE 1931 2-degree or the CIE 1964 10-degree standard observer, whose spectral
        locus bounds the hues (lambda, the boundary point, yS, yV, W, S, V, pe, pc).
    light_source : bool, default False
        True when X, Y, Z are light sources' (``spectrum_to_xyz(..., kind="emission")``), as
        ``xyzwsv-cli spectrum --emission`` characterises them: they keep x, y, lambda, the
        boundary point, pe, pc and alpha; ``W``, ``S``, ``V``, ``yS`` and ``yV`` (which
        describe object colours) are NaN and ``fu`` is 0 (the Forel-Ule scale orders water
        colours), ``message`` is ``Message.LIGHT_SOURCE`` (an achromatic one keeps
        ``ACHROMATIC``). Not with ``sensor``.

    Returns
    -------
    dict of str to ndarray, each of shape ``XYZ.shape[:-1]``, in the order asked for
        ``ok`` (bool): the colour was characterised (possibly with a note in ``message``).
        ``x``, ``y``: chromaticity.
        ``lambda``: dominant wavelength in nm; for purples minus the complementary one.
        ``purple`` (bool): the hue meets the purple line.
        ``edgeX``, ``edgeY``: boundary point of the hue on the spectral locus closed by
        the purple line.
        ``yS``: luminance of the boundary colour's share; ``yV``: luminance of the hue's
        full colour (both with Y of the ideal white = 100).
        ``W``, ``S``, ``V``: white, black and full-colour content, W + S + V = 1.
        ``pe``: excitation purity |F - E| / |R - E| (> 1 outside the spectral locus).
        ``pc``: colorimetric purity pe * y(R) / y(F).
        ``alpha``: hue angle in degrees around the white point E, atan2(y - 1/3, x - 1/3)
        in [0, 360), 0 towards red (+x), counter-clockwise; with ``sensor`` the corrected
        angle, which may leave [0, 360) for hues far from those of water.
        ``fu`` (uint8): Forel-Ule water-colour class 1 (blue) to 21 (brown) of ``alpha``;
        0 for no class: hues above 232 degrees (violets, purples) or below 0, and every row
        without a hue.
        ``message`` (uint8): the message code, the text is ``MESSAGES[code]`` (""
        when there is none); the codes have names in :class:`Message`, and
        :func:`message_texts` turns an array of codes into texts.

    Raises
    ------
    ValueError
        When XYZ is not an array of shape (..., 3) of real numbers, a field is unknown, the
        white point is unknown or outside the observer's diagram, the observer is not 2 or
        10, or a sensor comes with another white point or observer or with light sources.
    TypeError
        When threads is not a whole number; when XYZ holds complex numbers; when XYZ is
        dask-backed (use :func:`characterise_xarray`, which stays lazy).

    Notes
    -----
    When a number is NaN (default results):

    - every number of a row with ``ok`` False: invalid input (a negative component, a zero
      sum: ``Message.INVALID_INPUT``), a colour of zero luminance (``ZERO_Y``), a failed
      boundary search (``NO_INTERSECTION``), a NaN in X, Y or Z (``MISSING_VALUE``, a
      missing measurement such as a cloud), an infinite X, Y or Z or a computation that
      left the range of doubles (``NOT_COMPUTABLE``);
    - ``lambda``, ``edgeX`` and ``edgeY`` of an achromatic colour (``ACHROMATIC``: its
      chromaticity is E, it has no hue; W and S are defined and V, yS, yV, pe, pc are 0);
    - ``yV`` wherever the engine reports -1 (no full colour);
    - ``alpha`` wherever there is no hue (achromatic or not characterised); ``fu`` is 0 there,
      also with ``raw=True``;
    - ``alpha`` of every row with another white point than E or the 10-degree observer, and
      ``fu`` is 0 there: the water-colour literature defines the hue angle around E in the
      CIE 1931 diagram, and the Forel-Ule limits are angles of that diagram; around another
      white they would name other hues.

    ``ok`` and ``purple`` are False for rows that were not characterised. Invalid colours do
    not raise. Apart from the NaN, each number is bit for bit the field that the C++ engine
    gives for that colour (and ``xyzwsv-cli batch`` prints). The results are allocated once;
    inputs of dtypes other than float32 and float64 are converted block by block. Ctrl-C
    stops a long call within a fraction of a second (KeyboardInterrupt, no result).
    """
    names = field_names(fields)
    count_threads = thread_count(threads)
    sensor = sensor_name(sensor)
    reference = colour_reference(white, observer)
    refuse_sensor_reference(sensor, reference)
    if not isinstance(light_source, (bool, np.bool_)):
        raise TypeError(f"light_source must be True or False, not {type(light_source).__name__}")
    if light_source and sensor is not None:
        raise ValueError(f"light_source=True: a sensor's bands ({sensor}) measure reflectances, "
                         "not a light source")
    refuse_dask(XYZ, "characterise", "characterise_xarray() (or dask's map_blocks)")
    a = real_array(XYZ, "XYZ")
    if a.ndim == 0 or a.shape[-1] != 3:
        raise ValueError(
            f"XYZ must have shape (..., 3) with X, Y, Z on the last axis; got shape {a.shape}")
    return characterise_checked(a, names, bool(raw), count_threads, sensor, reference,
                                light_source=bool(light_source), stacklevel=2)


def characterise_checked(a: np.ndarray, names: Tuple[str, ...], raw: bool, threads: int,
                         sensor: Optional[str], reference, *, bands: bool = False,
                         light_source: bool = False,
                         stacklevel: int = 1) -> Dict[str, np.ndarray]:
    """The results ``names`` of the rows of a (checked arguments): X, Y, Z on its last axis,
    or with ``bands`` the sensor's band reflectances, turned into X, Y, Z in the same pass
    of the compiled loop, against ``reference`` (a ColourReference of colour_reference()); with
    ``light_source`` as light sources.
    Warnings name the line ``stacklevel`` frames up (1: the caller)."""
    shape = a.shape[:-1]
    count = int(np.prod(shape, dtype=np.int64))
    result = {name: np.empty(count, dtype=DTYPES[name]) for name in names}
    columns = [result.get(name) for name in RESULT_FIELDS]
    refused = overflowed = 0
    for first, block in row_blocks(a):
        planned, ran, over = _engine.characterise_rows(block, first, columns, threads, raw,
                                                       sensor, bands, reference, light_source)
        refused = max(refused, planned - ran)
        overflowed += over
    warn_refused_threads(refused, "rows", stacklevel + 1)
    warn_overflow(overflowed, "rows of band reflectances", stacklevel + 1)
    return {name: result[name].reshape(shape) for name in names}
