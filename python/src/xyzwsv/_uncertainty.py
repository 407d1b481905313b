"""uncertainty(), uncertainty_xy(): the uncertainty of every result of a characterisation.

The input is X, Y, Z with their 3 x 3 covariance, or x, y, Y with u(x), u(y), r(x, y) and
u(Y) (a datasheet's tolerance). The linear method of the GUM (JCGM 100) is used where the
characterisation is smooth over the inputs' spread, the Monte Carlo method (JCGM 101, 102)
where it is not (near the white point, the ends of the purple line, the red end of the locus,
a Forel-Ule class limit, the locus itself) or on request. Every number is the C++ engine's,
and a Monte Carlo row draws from a counter-based generator keyed by (seed, the row's place in
the whole input), so the same seed gives the same digits as ``xyzwsv-cli uncertainty``, on
any number of threads and for any chunking of a dask array.

>>> import numpy as np, xyzwsv
>>> r = xyzwsv.uncertainty([55.0609, 84.1342, 8.3757], np.eye(3) * 0.04)
>>> str(r["method"]), round(float(r["u_lambda"]), 2), int(r["fu_likely"])
('linear', 0.17, 10)
"""

import numbers
from typing import Dict, Optional, Union

import numpy as np
import numpy.typing as npt

from . import _engine
from ._arrays import real_array, thread_count
from ._reference import White, colour_reference

METHODS = ("auto", "linear", "montecarlo")
_SCALARS, _CODES, LINEAR_LIMITS, FU_CLASS_SLOTS = _engine.uncertainty_fields()
_SCALARS = tuple(_SCALARS)
_CODES = tuple(_CODES)
LINEAR_LIMITS = tuple(LINEAR_LIMITS)
_MAX_TRIALS = 4_000_000
_METHOD_NAMES = np.array(["auto", "linear", "montecarlo"])
# The outputs of a budget line, in the engine's order.
BUDGET_OUTPUTS = ("x", "y", "lambda", "pe", "pc", "W", "S", "V", "alpha")
_BUDGET_WIDTH = 3 * len(BUDGET_OUTPUTS)


def _method_code(method: str) -> int:
    if not isinstance(method, str):
        raise TypeError(f"method must be one of {METHODS}, not {type(method).__name__}")
    if method not in METHODS:
        raise ValueError(f"method must be one of {METHODS}, got {method!r}")
    return METHODS.index(method)


def _trial_count(trials: Union[None, str, int]) -> int:
    if trials is None or (isinstance(trials, str) and trials == "auto"):
        return 0
    if isinstance(trials, (bool, np.bool_)) or not isinstance(trials, numbers.Integral):
        raise TypeError(f"trials must be a whole number, 'auto' or None, not {trials!r}")
    if not 1 <= trials <= _MAX_TRIALS:
        raise ValueError(f"trials must be from 1 to {_MAX_TRIALS}, got {trials}")
    return int(trials)


def _seed(seed: int) -> int:
    if isinstance(seed, (bool, np.bool_)) or not isinstance(seed, numbers.Integral):
        raise TypeError(f"seed must be a whole number, not {type(seed).__name__}")
    if not 0 <= seed < 2 ** 64:
        raise ValueError(f"seed must be from 0 to 2**64 - 1, got {seed}")
    return int(seed)


def _compute(values: np.ndarray, cov: np.ndarray, row_ids: np.ndarray, chromaticity: bool,
             method: int, trials: int, seed: int, threads: int, reference,
             budget: bool = False) -> np.ndarray:
    """The engine's numbers of each row as one float64 array (m, scalars + codes + 22, then
    with ``budget`` 3 x 9 contributions)."""
    m = values.shape[0]
    scalars = np.empty(m * len(_SCALARS))
    codes = np.empty(m * len(_CODES), dtype=np.int64)
    fu = np.empty(m * FU_CLASS_SLOTS)
    contributions = np.empty(m * _BUDGET_WIDTH) if budget else None
    _engine.uncertainty_rows(np.ascontiguousarray(values, dtype=np.float64),
                             np.ascontiguousarray(cov.reshape(m, 9), dtype=np.float64),
                             chromaticity, method, trials, seed,
                             np.ascontiguousarray(row_ids, dtype=np.int64), scalars, codes, fu,
                             threads, reference, contributions)
    parts = [scalars.reshape(m, -1), codes.reshape(m, -1).astype(np.float64), fu.reshape(m, -1)]
    if budget:
        parts.append(contributions.reshape(m, -1))
    return np.concatenate(parts, axis=1)


def _mapping(packed, shape) -> Dict[str, object]:
    """The named results of packed rows (..., scalars + codes + 22): NumPy or dask arrays."""
    ns, nc = len(_SCALARS), len(_CODES)
    out: Dict[str, object] = {name: packed[..., k] for k, name in enumerate(_SCALARS)}
    code = {name: packed[..., ns + k] for k, name in enumerate(_CODES)}
    out["valid"] = code["valid"] == 1
    out["trials"] = code["trials"].astype(np.int64)
    out["fu_likely"] = code["fu_likely"].astype(np.int64)
    out["linear_agrees"] = code["linear_agrees"].astype(np.int8)
    out["lambda_crosses_purple"] = code["lambda_crosses_purple"] == 1
    out["method_code"] = code["method"].astype(np.int8)
    out["limit_code"] = code["limit"].astype(np.int8)
    fu = packed[..., ns + nc:ns + nc + FU_CLASS_SLOTS]
    out["fu_probability"] = fu
    if packed.shape[-1] > ns + nc + FU_CLASS_SLOTS:
        budget = packed[..., ns + nc + FU_CLASS_SLOTS:]
        out["budget"] = budget.reshape(budget.shape[:-1] + (3, len(BUDGET_OUTPUTS)))
    bits = code["fu_set"].astype(np.int64)
    out["fu_set"] = ((bits[..., None] >> np.arange(FU_CLASS_SLOTS)) & 1) == 1
    if isinstance(packed, np.ndarray):
        out["method"] = _METHOD_NAMES[out["method_code"]]
        out["limit"] = np.array(LINEAR_LIMITS)[out["limit_code"]]
    return out


def _run(values, cov, chromaticity: bool, method: str, trials, seed: int,
         threads: Optional[int], white: White, observer: int,
         budget: bool = False) -> Dict[str, object]:
    method_code = _method_code(method)
    count_trials = _trial_count(trials)
    seed = _seed(seed)
    count_threads = thread_count(threads)
    reference = colour_reference(white, observer)
    if hasattr(values, "dask") or hasattr(cov, "dask"):
        return _run_dask(values, cov, chromaticity, method_code, count_trials, seed,
                         count_threads, reference, budget)
    shape = np.broadcast_shapes(values.shape[:-1], cov.shape[:-2])
    v = np.broadcast_to(values, shape + (3,)).reshape(-1, 3)
    c = np.broadcast_to(cov, shape + (3, 3)).reshape(-1, 3, 3)
    ids = np.arange(v.shape[0], dtype=np.int64)
    packed = _compute(v, c, ids, chromaticity, method_code, count_trials, seed, count_threads,
                      reference, budget)
    return _mapping(packed.reshape(shape + (packed.shape[-1],)), shape)


def _run_dask(values, cov, chromaticity, method, trials, seed, threads, reference, budget):
    """Lazily, block by block: each pixel keyed by its place in the whole raster (C order),
    so the digits do not depend on the chunks."""
    import dask.array as da

    values = da.asarray(values)
    cov = da.asarray(cov)
    shape = np.broadcast_shapes(values.shape[:-1], cov.shape[:-2])
    values = da.broadcast_to(values, shape + (3,)).rechunk({-1: 3})
    # The covariance's two axes as one of 9, so that its blocks line up with those of values.
    cov = da.broadcast_to(cov, shape + (3, 3)).reshape(shape + (9,)).rechunk(
        values.chunks[:-1] + ((9,),))
    width = len(_SCALARS) + len(_CODES) + FU_CLASS_SLOTS + (_BUDGET_WIDTH if budget else 0)
    observer, white = reference.observer, reference.white

    def block(v, c, block_info=None):
        location = block_info[0]["array-location"][:-1]
        grids = np.meshgrid(*[np.arange(a, b) for a, b in location], indexing="ij")
        ids = np.ravel_multi_index(grids, shape).reshape(-1) if shape else np.zeros(1, np.int64)
        ref = _engine.ColourReference(observer, white)
        packed = _compute(v.reshape(-1, 3), c.reshape(-1, 3, 3), ids, chromaticity, method,
                          trials, seed, threads, ref, budget)
        return packed.reshape(v.shape[:-1] + (width,))

    packed = da.map_blocks(block, values, cov, dtype=np.float64,
                           chunks=values.chunks[:-1] + ((width,),))
    return _mapping(packed, shape)


def uncertainty(xyz: npt.ArrayLike, cov: npt.ArrayLike, *, method: str = "auto",
                trials: Union[None, str, int] = None, seed: int = 0,
                threads: Optional[int] = None, white: White = "E", observer: int = 2,
                budget: bool = False) -> Dict[str, object]:
    """The uncertainty of every result of X, Y, Z (last axis) with covariance ``cov`` (last two
    axes 3 x 3; leading axes broadcast with those of ``xyz``).

    Returns a dict of arrays of the leading shape: the estimate (``x``, ``y``, ``lambda``,
    ``pe``, ``pc``, ``W``, ``S``, ``V``, ``alpha``), ``u_x``, ``u_y``, ``r_xy`` and the 95 %
    ellipse (``ellipse_major``, ``ellipse_minor`` semi-axes, ``ellipse_angle`` in degrees,
    coverage factor 2.45); ``u_lambda`` (NaN where the wavelength has no single branch),
    ``lambda_low``, ``lambda_high`` (the 95 % shortest arc of the hue direction as wavelengths;
    with ``lambda_crosses_purple`` it runs counter-clockwise over the purple line from low to
    high), ``p_spectral``, ``p_purple``, ``p_no_hue``; ``u_pe``, ``pe_low``, ``pe_high``,
    ``u_pc``, ``pc_low``, ``pc_high``, ``p_outside_locus`` (share with pe > 1, not truncated);
    ``u_W``, ``u_S``, ``u_V``, ``r_WS``, ``r_WV``, ``r_SV``; ``alpha_sd`` (circular standard
    deviation, degrees), ``alpha_low``, ``alpha_high`` (shortest 95 % arc);
    ``fu_probability`` (last axis: classes 0 to 21, 0 meaning no class), ``fu_likely``,
    ``fu_set`` (last axis: the smallest set of classes holding 95 %); ``method`` ("linear" or
    "montecarlo"), ``limit`` (why not linear: a name of :data:`LINEAR_LIMITS`), ``trials``,
    ``linear_agrees`` (JCGM 101 clause 8 on x, y, pe: 1, 0, or -1 when not compared) and
    ``valid`` (False, every number NaN, where a value or ``cov`` is not finite or ``cov`` is
    no covariance: not symmetric positive semidefinite).

    ``method``: "auto" (linear where valid), "linear" or "montecarlo"; ``trials``: None or
    "auto" for the adaptive procedure of JCGM 101 7.9 (two significant digits, at most 10^6
    trials), else that many; ``seed`` chooses the random numbers. A dask array (or either
    input being one) gives lazy dask arrays, computed block by block (``method`` and ``limit``
    then as ``method_code`` and ``limit_code`` only). With ``budget=True`` also ``budget``
    (..., 3, 9): what each input alone (X, Y, Z, or x, y, Y; its own variance) gives each of
    :data:`BUDGET_OUTPUTS`, by the linear method (three more characterisations per input).
    """
    lazy = hasattr(xyz, "dask") or hasattr(cov, "dask")
    a = xyz if lazy else real_array(xyz, "xyz")
    c = cov if lazy else real_array(cov, "cov")
    if a.ndim == 0 or a.shape[-1] != 3:
        raise ValueError(f"xyz must have shape (..., 3) with X, Y, Z on the last axis; got "
                         f"shape {a.shape}")
    if c.ndim < 2 or c.shape[-2:] != (3, 3):
        raise ValueError(f"cov must have shape (..., 3, 3); got shape {c.shape}")
    return _run(a, c, False, method, trials, seed, threads, white, observer, bool(budget))


def uncertainty_xy(x: npt.ArrayLike, y: npt.ArrayLike, Y: npt.ArrayLike, u_x: npt.ArrayLike,
                   u_y: npt.ArrayLike, r_xy: npt.ArrayLike = 0.0, u_Y: npt.ArrayLike = 0.0,
                   **options) -> Dict[str, object]:
    """:func:`uncertainty` of chromaticity x, y and luminance Y with standard uncertainties
    u(x), u(y), u(Y) and the correlation r(x, y) (a datasheet's tolerances); all broadcast
    together. The options are those of :func:`uncertainty`."""
    parts = [real_array(v, name) for v, name in
             ((x, "x"), (y, "y"), (Y, "Y"), (u_x, "u_x"), (u_y, "u_y"), (r_xy, "r_xy"),
              (u_Y, "u_Y"))]
    x, y, Y, u_x, u_y, r_xy, u_Y = np.broadcast_arrays(*[p.astype(np.float64) for p in parts])
    if np.any(u_x < 0) or np.any(u_y < 0) or np.any(u_Y < 0):
        raise ValueError("u_x, u_y and u_Y must not be negative")
    if np.any(np.abs(r_xy) > 1):
        raise ValueError("r_xy must lie from -1 to 1")
    values = np.stack([x, y, Y], axis=-1)
    cov = np.zeros(x.shape + (3, 3))
    cov[..., 0, 0] = u_x * u_x
    cov[..., 1, 1] = u_y * u_y
    cov[..., 2, 2] = u_Y * u_Y
    cov[..., 0, 1] = cov[..., 1, 0] = r_xy * u_x * u_y
    budget = bool(options.pop("budget", False))
    return _run(values, cov, True, options.pop("method", "auto"), options.pop("trials", None),
                options.pop("seed", 0), options.pop("threads", None),
                options.pop("white", "E"), _no_more(options), budget)


def _no_more(options) -> int:
    observer = options.pop("observer", 2)
    if options:
        raise TypeError(f"unexpected keyword arguments {sorted(options)}")
    return observer


CORRELATIONS = ("none", "full", "fourier", "exponential")
_COMPONENT_KEYS = {"name", "u", "shift", "multiplicative", "correlation", "harmonics", "length"}


def _component(c, count: int):
    """One component mapping as the engine's tuple."""
    if not isinstance(c, dict):
        raise TypeError(f"each component must be a dict, not {type(c).__name__}")
    unknown = set(c) - _COMPONENT_KEYS
    if unknown:
        raise ValueError(f"unknown component keys {sorted(unknown)}")
    if "shift" in c:
        if "u" in c:
            raise ValueError("a component has either 'shift' (nm) or 'u'")
        return (True, float(c["shift"]), None, False, 0, 1, 1.0)
    if "u" not in c:
        raise ValueError("a component needs 'u' (or 'shift')")
    correlation = c.get("correlation", "none")
    if correlation not in CORRELATIONS:
        raise ValueError(f"correlation must be one of {CORRELATIONS}, got {correlation!r}")
    u = real_array(c["u"], "u").astype(np.float64)
    column = None
    if u.ndim == 1:
        if u.shape[0] != count:
            raise ValueError(f"a column u needs one value per sample ({count}), got {u.shape[0]}")
        column = u
    elif u.ndim != 0:
        raise ValueError("u must be a number or one value per sample")
    return (False, float(u) if column is None else 0.0, column,
            bool(c.get("multiplicative", False)), CORRELATIONS.index(correlation),
            int(c.get("harmonics", 5)), float(c.get("length", 10.0)))


def spectrum_uncertainty(wavelengths: npt.ArrayLike, values: npt.ArrayLike, components,
                         kind: str = "reflectance", *, method: str = "auto",
                         trials: Union[None, str, int] = None,
                         seed: int = 0) -> Dict[str, object]:
    """The uncertainty of every result of one measured spectrum (CIE 1931, illuminant E, as
    :func:`spectrum_to_xyz`) from its uncertainty components.

    Each component is a dict: ``{"name": ..., "u": U, "multiplicative": False,
    "correlation": "none"}`` where U is a standard uncertainty for every sample or one per
    sample, relative to the value with ``multiplicative`` (a scale error); ``correlation``
    "none" (noise), "full" (one error common to all samples), "fourier" (``harmonics``
    harmonics over the range with amplitudes falling as 1/n) or "exponential" (correlation
    exp(-|l1 - l2| / ``length``) nm). ``{"name": ..., "shift": U}`` is a shift of the whole
    wavelength scale with standard uncertainty U nm. The covariance of X, Y, Z is A S A^T
    (exact: the sums are linear in the values of a reflectance; for a light source, normalised
    to Y = 100, A is the derivative at the spectrum).

    Returns :func:`uncertainty`'s mapping for the colour (0-d arrays) and ``xyz``, ``cov``
    (3 x 3), ``component_cov`` (components x 3 x 3) and ``budget``: per component name, the
    standard uncertainty of each of ``BUDGET_OUTPUTS`` it gives alone (linear method).
    """
    if kind not in ("reflectance", "emission"):
        raise ValueError(f"kind must be 'reflectance' or 'emission', got {kind!r}")
    nm = real_array(wavelengths, "wavelengths").astype(np.float64)
    v = real_array(values, "values").astype(np.float64)
    if nm.ndim != 1 or v.shape != nm.shape:
        raise ValueError("wavelengths and values must be two 1-d arrays of one length")
    parts = [_component(c, nm.shape[0]) for c in components]
    names = [str(c.get("name", f"component {i + 1}")) for i, c in enumerate(components)]
    xyz, cov, covs, row, budget = _engine.spectrum_uncertainty_row(
        nm, v, kind == "emission", parts, _method_code(method), _trial_count(trials), _seed(seed))
    out = _mapping(row, ())
    out.update(xyz=xyz, cov=cov, component_cov=covs,
               budget={name: dict(zip(BUDGET_OUTPUTS, line.tolist()))
                       for name, line in zip(names, budget)})
    return out
