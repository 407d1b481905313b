"""uncertainty_xarray(): the uncertainty of every result of a tristimulus raster as a
Dataset, lazy on dask. The numbers are those of :func:`uncertainty` on the same values; a
pixel's random numbers are keyed by its flat index over the dimensions other than ``dim``."""

from typing import Mapping, Optional, Sequence, Union

import numpy as np

from ._reference import White, colour_reference, reference_attrs
from ._uncertainty import FU_CLASS_SLOTS, uncertainty
from ._xarray import _bands_in_order


def _correlation_matrix(r: Sequence[float]) -> np.ndarray:
    r = np.asarray(r, dtype=np.float64)
    if r.shape != (3,):
        raise ValueError(f"r must hold three correlations rXY, rXZ, rYZ; got shape {r.shape}")
    if np.any(np.abs(r) > 1):
        raise ValueError("the correlations r must lie from -1 to 1")
    return np.array([[1.0, r[0], r[1]], [r[0], 1.0, r[2]], [r[1], r[2], 1.0]])


def uncertainty_xarray(da, u, r: Sequence[float] = (0.0, 0.0, 0.0), dim: str = "band", *,
                       method: str = "auto", trials: Union[None, str, int] = None,
                       seed: int = 0, threads: Optional[int] = None, white: White = "E",
                       observer: int = 2, rename: Optional[Mapping[str, str]] = None):
    """The uncertainty of X, Y, Z along ``dim`` of a DataArray (needs xarray).

    ``u`` is a DataArray of the standard uncertainties of X, Y, Z along ``dim`` (broadcast
    against ``da``: a constant per band, or one per pixel); ``r`` the correlations rXY, rXZ,
    rYZ common to every pixel. Labels "X", "Y", "Z" along ``dim`` (any case) put the bands in
    order, as for :func:`characterise_xarray`.

    Returns a Dataset over the other dimensions (their coordinates kept) holding every entry
    of :func:`uncertainty`'s mapping; ``fu_probability`` and ``fu_set`` have the further
    dimension ``fu_class`` (0 to 21). ``rename`` gives results other names, needed where one
    is also a dimension or coordinate (a raster's ``x`` and ``y``: ``rename={"x": "cx", "y":
    "cy"}``); a clash is a ValueError. Its attributes name the method, the seed and a reference
    other than E with 2 degrees. A dask-backed input stays lazy (``method_code`` and
    ``limit_code`` then stand for ``method`` and ``limit``), the same bits for any chunking.
    """
    import xarray as xr

    for value, name in ((da, "da"), (u, "u")):
        if not isinstance(value, xr.DataArray):
            raise TypeError(f"{name} must be an xarray DataArray, not {type(value).__name__}")
    for value, name in ((da, "da"), (u, "u")):
        if dim not in value.dims or value.sizes[dim] != 3:
            raise ValueError(f"{name} must hold X, Y, Z along dimension {dim!r}; its dimensions "
                             f"are {dict(value.sizes)}")
    da = _bands_in_order(da, dim)
    u = _bands_in_order(u, dim)
    if not hasattr(u.data, "dask") and (np.asarray(u.values) < 0).any():
        raise ValueError("the standard uncertainties u must not be negative")
    correlation = _correlation_matrix(r)
    lead = [d for d in da.dims if d != dim]
    da, u = xr.broadcast(da.drop_vars(dim, errors="ignore"), u.drop_vars(dim, errors="ignore"))
    values = da.transpose(*lead, dim).data
    sd = u.transpose(*lead, dim).data
    cov = sd[..., :, None] * sd[..., None, :] * correlation
    mapping = uncertainty(values, cov, method=method, trials=trials, seed=seed,
                          threads=threads, white=white, observer=observer)
    coords = {name: coord for name, coord in da.coords.items() if dim not in coord.dims}
    rename = dict(rename or {})
    unknown = sorted(set(rename) - set(mapping))
    if unknown:
        raise ValueError(f"rename names {unknown}, which are no results")
    variables = {}
    for name, array in mapping.items():
        dims = lead + (["fu_class"] if np.ndim(array) == len(lead) + 1 else [])
        variables[rename.get(name, name)] = (dims, array)
    clashes = sorted(set(variables) & (set(map(str, lead)) | set(map(str, coords))))
    if clashes:
        raise ValueError(f"results {clashes} are also dimensions or coordinates of the input; "
                         f"give them other names with rename={{...}}")
    dataset = xr.Dataset(variables, coords=coords)
    if "fu_class" in dataset.dims:
        dataset = dataset.assign_coords(fu_class=np.arange(FU_CLASS_SLOTS))
    dataset.attrs = {"uncertainty_method": method, "seed": int(seed),
                     **reference_attrs(colour_reference(white, observer))}
    return dataset
