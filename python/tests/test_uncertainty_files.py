"""The command line's tables of uncertainties agree with the package digit for digit:
`batch --uncertainty` with uncertainty() (the row key is the line number there, the flat
index here) and `spectrum --u FILE` with spectrum_uncertainty() on the same components."""

import csv
import io

import numpy as np
import pytest

import xyzwsv

# Columns of the command's uncertainty block that are numbers of uncertainty()'s mapping.
NUMBERS = ("u_x", "u_y", "r_xy", "ellipse_major", "ellipse_minor", "ellipse_angle", "u_lambda",
           "lambda_low", "lambda_high", "p_spectral", "p_purple", "p_no_hue", "u_pe", "pe_low",
           "pe_high", "u_pc", "pc_low", "pc_high", "p_outside_locus", "u_W", "u_S", "u_V",
           "r_WS", "r_WV", "r_SV", "alpha_sd", "alpha_low", "alpha_high")


def _rows(out):
    return list(csv.DictReader(io.StringIO(out)))


def _assert_same(row, mapping, index=()):
    for key in NUMBERS:
        assert float(row[key]) == pytest.approx(float(mapping[key][index]), rel=0, abs=0,
                                                nan_ok=True), key
    assert int(row["fu_likely"]) == int(mapping["fu_likely"][index])
    assert row["method"] == str(np.asarray(mapping["method"])[index])
    assert row["limit"] == str(np.asarray(mapping["limit"])[index])
    assert int(row["trials"]) == int(mapping["trials"][index])


def test_batch_uncertainty_equals_uncertainty_on_the_row_of_its_line(cli, tmp_path):
    # Line 1: near E (Monte Carlo), line 2: a smooth orange (linear), with correlations.
    lines = [[33.4, 33.3, 33.3, 0.5, 0.5, 0.5, 0.8, 0.7, 0.6],
             [55.0609, 84.1342, 8.3757, 0.2, 0.3, 0.1, 0.2, 0.0, -0.1]]
    source = tmp_path / "colours.csv"
    source.write_text("".join(",".join(repr(v) for v in line) + "\n" for line in lines))
    status, out, err = cli("batch", "--uncertainty", "--seed", "11", "--trials", "4000",
                           str(source))
    assert status == 0, err
    rows = _rows(out)
    # The flat index of the package's array is the row key: line n sits at index n.
    values = np.array([[1.0, 1.0, 1.0]] + [line[:3] for line in lines])
    # The covariance as the command line builds it from u and r, (r u_i) u_j for i < j: the
    # linear method carries every bit of it into the digits.
    cov = np.zeros((3, 3, 3))
    pairs = {(0, 1): 0, (0, 2): 1, (1, 2): 2}
    for k, line in enumerate(lines, start=1):
        u, r = line[3:6], line[6:9]
        for i in range(3):
            cov[k, i, i] = u[i] * u[i]
        for (i, j), n in pairs.items():
            cov[k, i, j] = cov[k, j, i] = r[n] * u[i] * u[j]
    mapping = xyzwsv.uncertainty(values, cov, seed=11, trials=4000)
    assert rows[0]["method"] == "montecarlo" and rows[1]["method"] == "linear"
    for k, row in enumerate(rows, start=1):
        _assert_same(row, mapping, k)


def test_spectrum_u_equals_spectrum_uncertainty(cli, tmp_path):
    nm = np.arange(380, 781, 10.0)
    values = 0.2 + 0.6 / (1 + np.exp(-(nm - 540) / 20))
    noise = 0.001 + 0.002 * (nm - 380) / 400
    spectra = tmp_path / "probe.csv"
    spectra.write_text("nm,probe,u_noise\n" + "".join(
        f"{a!r},{b!r},{c!r}\n" for a, b, c in zip(nm, values, noise)))
    components = tmp_path / "components.csv"
    components.write_text("name,kind,u,correlation\n"
                          "# the instrument's budget\n"
                          "noise,additive,column:u_noise,uncorrelated\n"
                          "scale,multiplicative,2 %,full\n"
                          "baseline,additive,0.001,fourier 3\n"
                          "stray,additive,0.001,exponential 20\n"
                          "nm scale,shift,0.1,\n")
    status, out, err = cli("spectrum", "--u", str(components), "--method", "montecarlo",
                           "--trials", "3000", "--seed", "5", str(spectra))
    assert status == 0, err
    (row,) = _rows(out)
    mapping = xyzwsv.spectrum_uncertainty(
        nm, values,
        [{"name": "noise", "u": noise},
         {"name": "scale", "u": 0.02, "multiplicative": True, "correlation": "full"},
         {"name": "baseline", "u": 0.001, "correlation": "fourier", "harmonics": 3},
         {"name": "stray", "u": 0.001, "correlation": "exponential", "length": 20.0},
         {"name": "nm scale", "shift": 0.1}],
        method="montecarlo", trials=3000, seed=5)
    assert row["method"] == "montecarlo"
    _assert_same(row, mapping)
    assert float(row["uY"]) ** 2 == pytest.approx(mapping["cov"][1, 1], rel=1e-15)
