"""The water-colour sensor route: satellite band reflectances to X, Y, Z.

>>> rrs = [0.04376, 0.02783, 0.02534, 0.0208, 0.01462, 0.00549, 0.00041, 0.00161, 0.00164,
...        0.00179, 0.00153]  # Sentinel-3 OLCI, clear blue water
>>> sensor_xyz(rrs, "OLCI").round(4).tolist()
[0.7186, 0.7878, 2.5595]
>>> check_sensor_bands("MSI_10m", [490, 560, 667])  # doctest: +ELLIPSIS
Traceback (most recent call last):
    ...
ValueError: the bands are at 490, 560, 667 nm; MSI_10m has 3 bands at 490, 560, 665 nm ...
"""

from typing import Optional

import numpy as np
import numpy.typing as npt

from . import _engine
from ._arrays import axis_to_end, real_array, refuse_dask, row_blocks, thread_count, warn_overflow
from ._tables import SENSORS, band_list, sensor_name


def check_sensor_bands(sensor: str, wavelengths: npt.ArrayLike) -> None:
    """Checks that ``wavelengths`` name exactly the bands of ``sensor``, in its band order,
    each within 1 nm of the band's centre (neighbouring bands lie 7.5 nm or more apart), as
    ``xyzwsv-cli batch --sensor`` checks a header; ValueError otherwise. A value weighted for
    the wrong band would give a wrong colour without any sign of it."""
    check_bands_of(sensor_name(sensor), wavelengths)


def check_bands_of(sensor: str, wavelengths: npt.ArrayLike) -> None:
    """check_sensor_bands for a sensor already known by name."""
    bands = SENSORS[sensor]
    nm = real_array(wavelengths, "wavelengths").astype(np.float64).reshape(-1)
    if len(nm) != len(bands) or not np.all(np.abs(nm - np.array(bands)) <= _engine.BAND_TOLERANCE_NM):
        raise ValueError(f"the bands are at {band_list(nm)}; {sensor} has {len(bands)} bands "
                         f"at {band_list(bands)} (in this order, each within 1 nm)")


def sensor_xyz(rrs: npt.ArrayLike, sensor: str, axis: int = -1, *,
               wavelengths: Optional[npt.ArrayLike] = None,
               threads: Optional[int] = None) -> np.ndarray:
    """Tristimulus values of satellite band reflectances (the water-colour sensor route).

    X = sum of wx_i R_i over the bands, Y and Z likewise, with the sensor's band weights: the
    CIE 1931 functions integrated over 400 to 710 nm with the reflectance taken as linear
    between neighbouring band centres (Van der Woerd & Wernand 2015, 2018). The sums are the
    very ones of ``xyzwsv-cli batch --sensor``, in band order, so the digits agree. Give the
    result to ``characterise(xyz, sensor=sensor)`` for the sensor-corrected hue angle and
    Forel-Ule class.

    Parameters
    ----------
    rrs : array_like
        Remote-sensing reflectances with the sensor's bands along ``axis``, in band order
        (:data:`SENSORS`). A NaN reflectance (cloud, land mask), or a masked one of a
        masked array, gives NaN X, Y, Z, which :func:`characterise` reports as a missing value.
    sensor : str
        A name of :data:`SENSORS`: ``MSI_10m``, ``MSI_20m``, ``MSI_60m`` (Sentinel-2),
        ``OLCI`` (Sentinel-3), ``OLI`` (Landsat 8), ``MODIS``, ``MODIS_500m``, ``MERIS``,
        ``SeaWiFS``, ``CZCS``.
    axis : int, default -1
        The band axis.
    wavelengths : array_like, optional
        The band centres of ``rrs`` in nm; when given they must be the sensor's bands in
        order, each within 1 nm (see :func:`check_sensor_bands`).
    threads : int, optional
        As for :func:`characterise`.

    Returns
    -------
    ndarray of float64, shape: ``rrs`` without ``axis``, then 3 (X, Y, Z)

    Raises
    ------
    ValueError
        Unknown sensor, another number of bands than the sensor has, wavelengths that are
        not the sensor's bands in order, values that are not real numbers.
    TypeError
        Complex values; a dask-backed input (:func:`characterise_xarray` with ``sensor=``
        stays lazy).

    Warns
    -----
    UserWarning
        When the sums leave the range of doubles (reflectances near 1e308): those X, Y, Z
        are inf, which :func:`characterise` reports as not computable.
    """
    sensor = sensor_name(sensor)
    if sensor is None:
        raise TypeError("sensor_xyz() needs the sensor's name")
    count_threads = thread_count(threads)
    refuse_dask(rrs, "sensor_xyz", "characterise_xarray(da, sensor=...)")
    a = axis_to_end(real_array(rrs, "rrs"), axis, "rrs")
    bands = SENSORS[sensor]
    if a.shape[-1] != len(bands):
        raise ValueError(f"{sensor} has {len(bands)} bands ({band_list(bands)}); axis {axis} "
                         f"of rrs has {a.shape[-1]}")
    if wavelengths is not None:
        check_bands_of(sensor, wavelengths)
    out = np.empty(a.shape[:-1] + (3,), dtype=np.float64)
    flat = out.reshape(-1)
    overflowed = 0
    for first, block in row_blocks(a):
        m = block.shape[0]
        overflowed += _engine.sensor_xyz_rows(block, sensor, flat[3 * first:3 * (first + m)],
                                              count_threads)[2]
    warn_overflow(overflowed, "rows of band reflectances", stacklevel=2)
    return out
