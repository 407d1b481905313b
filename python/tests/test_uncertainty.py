"""uncertainty(), uncertainty_xy(), spectrum_uncertainty(): the engine's numbers, the same
digits as the command line for the same seed, on any number of threads and any dask chunking,
and clear errors for what is no input."""

import math
import re

import numpy as np
import pytest

import xyzwsv
from conftest import CountingScheduler

COLOURS = np.array([[55.0609, 84.1342, 8.3757], [40, 20, 60], [20, 30, 60], [30, 40, 20],
                    [34, 33.3, 33], [10, 5, 30]])


def same_bits(a, b):
    return all(np.array_equal(np.asarray(a[k]), np.asarray(b[k]), equal_nan=True)
               for k in ("u_x", "u_y", "u_lambda", "lambda_low", "alpha_sd", "alpha_low",
                         "pe_low", "u_W", "fu_probability", "trials"))


def test_linear_result_of_a_yellow_green():
    r = xyzwsv.uncertainty(COLOURS[0], np.eye(3) * 0.04)
    assert r["method"] == "linear" and r["limit"] == "none" and r["trials"] == 0
    assert r["lambda"] == pytest.approx(561.1)
    assert r["u_lambda"] == pytest.approx(0.1745, abs=5e-4)
    assert r["fu_likely"] == 10 and r["fu_set"].tolist() == [k == 10 for k in range(22)]
    assert r["fu_probability"].shape == (22,) and r["fu_probability"].sum() == pytest.approx(1)
    assert r["p_spectral"] == 1 and r["valid"]


def test_shapes_broadcast_over_leading_axes():
    xyz = COLOURS[:4].reshape(2, 2, 3)
    r = xyzwsv.uncertainty(xyz, np.eye(3) * 0.01, method="linear")
    assert r["u_x"].shape == (2, 2)
    assert r["fu_probability"].shape == (2, 2, 22)
    assert r["fu_set"].dtype == bool and r["method"].shape == (2, 2)
    per_row = np.broadcast_to(np.eye(3) * 0.01, (2, 2, 3, 3))
    assert same_bits(r, xyzwsv.uncertainty(xyz, per_row, method="linear"))


def test_published_linear_phase_uncertainty():
    """JCGM 102 9.2 on (x - 1/3, y - 1/3): u = 0.01 at a distance 0.001 gives u(phi) = 10 rad."""
    r = xyzwsv.uncertainty_xy(1 / 3 + 0.001, 1 / 3, 50, 0.01, 0.01, method="linear")
    assert math.radians(float(r["alpha_sd"])) == pytest.approx(10, rel=1e-4)
    r = xyzwsv.uncertainty_xy(1 / 3 + 0.01, 1 / 3, 50, 0.01, 0.01, 0.9, method="linear")
    assert math.radians(float(r["alpha_sd"])) == pytest.approx(1.0, rel=1e-4)


def test_near_the_white_point_monte_carlo_takes_over():
    r = xyzwsv.uncertainty_xy(0.3343, 0.3333, 50, 0.01, 0.01, 0.9, trials=20000, seed=3)
    assert r["method"] == "montecarlo" and r["limit"] == "white_in_region"
    assert r["trials"] == 20000 and r["lambda_crosses_purple"]
    assert 0 < r["p_purple"] < 1 and np.isnan(r["u_lambda"])


def test_same_seed_same_bits_for_any_thread_count():
    cov = np.eye(3) * 0.25
    one = xyzwsv.uncertainty(COLOURS, cov, method="montecarlo", trials=5000, seed=9, threads=1)
    four = xyzwsv.uncertainty(COLOURS, cov, method="montecarlo", trials=5000, seed=9, threads=4)
    assert same_bits(one, four)
    other = xyzwsv.uncertainty(COLOURS, cov, method="montecarlo", trials=5000, seed=10)
    assert not same_bits(one, other)


def test_same_digits_as_the_command_line(cli):
    code, out, err = cli("uncertainty", "40", "20", "60", "--u", "0.5,0.3,0.5", "--r", "0.5,0,0",
                         "--method", "montecarlo", "--trials", "20000", "--seed", "5")
    assert code == 0, err
    cov = np.array([[0.25, 0.075, 0], [0.075, 0.09, 0], [0, 0, 0.25]])
    r = xyzwsv.uncertainty([40, 20, 60], cov, method="montecarlo", trials=20000, seed=5)
    line = re.search(r"alpha: Standardabweichung ([0-9.]+)°, 95 %: ([0-9.]+)° bis ([0-9.]+)°",
                     out)
    decimals = len(line.group(1).split(".")[1])
    assert line.groups() == tuple(f"{float(r[k]):.{decimals}f}"
                                  for k in ("alpha_sd", "alpha_low", "alpha_high"))
    lam = re.search(r"u\(Lambda\) += ([0-9.]+) nm, 95 %: (-?[0-9.]+) bis (-?[0-9.]+) nm", out)
    decimals = len(lam.group(1).split(".")[1])
    assert lam.groups() == tuple(f"{float(r[k]):.{decimals}f}"
                                 for k in ("u_lambda", "lambda_low", "lambda_high"))


@pytest.mark.parametrize("chunks", [(1, 3), (2, 2), (2, 1)])
def test_dask_is_lazy_and_any_chunking_gives_the_same_bits(chunks):
    dsa = pytest.importorskip("dask.array")
    dask = pytest.importorskip("dask")
    xyz = COLOURS.reshape(2, 3, 3)
    cov = np.eye(3) * 0.09
    plain = xyzwsv.uncertainty(xyz, cov, method="montecarlo", trials=3000, seed=1)
    counting = CountingScheduler()
    with dask.config.set(scheduler=counting):
        lazy = xyzwsv.uncertainty(dsa.from_array(xyz, chunks=chunks + (3,)), cov,
                                  method="montecarlo", trials=3000, seed=1)
        assert counting.calls == 0
        computed = {k: v.compute() for k, v in lazy.items()}
    assert same_bits(plain, computed)
    assert np.array_equal(computed["fu_set"], plain["fu_set"])


def test_spectrum_scale_error_cancels_and_the_budget_names_components():
    nm = np.arange(380, 781, 5.0)
    values = 0.2 + 0.6 / (1 + np.exp(-(nm - 540) / 20))
    components = [{"name": "scale", "u": 0.02, "multiplicative": True, "correlation": "full"},
                  {"name": "noise", "u": 0.002},
                  {"name": "baseline", "u": 0.001, "correlation": "fourier", "harmonics": 3},
                  {"name": "stray", "u": np.full(nm.shape, 0.001), "correlation": "exponential",
                   "length": 20.0},
                  {"name": "scale of nm", "shift": 0.1}]
    r = xyzwsv.spectrum_uncertainty(nm, values, components)
    assert r["xyz"].tolist() == xyzwsv.spectrum_to_xyz(nm, values).tolist()
    assert list(r["budget"]) == ["scale", "noise", "baseline", "stray", "scale of nm"]
    assert r["budget"]["scale"]["x"] < 1e-9 and r["budget"]["scale"]["V"] > 0
    assert r["component_cov"].shape == (5, 3, 3)
    np.testing.assert_allclose(r["component_cov"].sum(axis=0), r["cov"], rtol=1e-12)
    alone = xyzwsv.spectrum_uncertainty(nm, values, components[:1], method="linear")
    assert alone["u_x"] < 1e-9 and alone["u_lambda"] < 1e-6


@pytest.mark.parametrize("call, error", [
    (lambda: xyzwsv.uncertainty([1, 2, 3], np.eye(3), method=1), TypeError),
    (lambda: xyzwsv.uncertainty([1, 2, 3], np.eye(3), method="exact"), ValueError),
    (lambda: xyzwsv.uncertainty([1, 2, 3], np.eye(3), trials=0), ValueError),
    (lambda: xyzwsv.uncertainty([1, 2, 3], np.eye(3), trials=2.5), TypeError),
    (lambda: xyzwsv.uncertainty([1, 2, 3], np.eye(3), seed=-1), ValueError),
    (lambda: xyzwsv.uncertainty([1, 2], np.eye(3)), ValueError),
    (lambda: xyzwsv.uncertainty([1, 2, 3], np.eye(2)), ValueError),
    (lambda: xyzwsv.uncertainty([1, 2, 3j], np.eye(3)), TypeError),
    (lambda: xyzwsv.uncertainty_xy(0.3, 0.3, 50, -0.01, 0.01), ValueError),
    (lambda: xyzwsv.uncertainty_xy(0.3, 0.3, 50, 0.01, 0.01, 1.5), ValueError),
    (lambda: xyzwsv.uncertainty_xy(0.3, 0.3, 50, 0.01, 0.01, colour="red"), TypeError),
    (lambda: xyzwsv.spectrum_uncertainty([400, 500, 600], [1, 1, 1], [{"u": [1, 2]}]),
     ValueError),
    (lambda: xyzwsv.spectrum_uncertainty([400, 500, 600], [1, 1, 1], [{"u": 1, "x": 2}]),
     ValueError),
])
def test_refuses_what_is_no_input(call, error):
    with pytest.raises(error):
        call()


def test_a_row_without_a_covariance_is_nan_not_an_error():
    bad = np.array([[1.0, 2, 0], [2, 1, 0], [0, 0, 1]])  # correlation 2
    r = xyzwsv.uncertainty(COLOURS[:2], np.stack([np.eye(3), bad]), method="linear")
    assert r["valid"].tolist() == [True, False]
    assert np.isnan(r["u_x"][1]) and not np.isnan(r["u_x"][0])


def test_budget_of_each_input_matches_the_command_line(cli):
    code, out, err = cli("uncertainty", "55.0609", "84.1342", "8.3757", "--u", "0.2,0.2,0.2")
    assert code == 0, err
    r = xyzwsv.uncertainty([55.0609, 84.1342, 8.3757], np.eye(3) * 0.04, budget=True)
    assert r["budget"].shape == (3, len(xyzwsv._uncertainty.BUDGET_OUTPUTS))
    line = re.search(r"Beitrag X: u\(x\)=([0-9.]+)  u\(y\)=([0-9.]+)  u\(Lambda\)=([0-9.]+) nm",
                     out)
    x, y, lam = (r["budget"][0][k] for k in (0, 1, 2))
    for text, value in zip(line.groups(), (x, y, lam)):
        decimals = len(text.split(".")[1])
        assert text == f"{value:.{decimals}f}"
    # Uncorrelated inputs: the contributions add up in quadrature to the whole.
    assert np.hypot.reduce(r["budget"][:, 0]) == pytest.approx(float(r["u_x"]), rel=1e-6)
    rows = xyzwsv.uncertainty(np.array([[55.0609, 84.1342, 8.3757]]), np.eye(3) * 0.04,
                              budget=True)
    assert rows["budget"].shape == (1, 3, 9)
