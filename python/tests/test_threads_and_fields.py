"""characterise(): every thread count, block size and field selection gives the same bits."""

import subprocess
import sys
import textwrap

import numpy as np
import pytest

import xyzwsv


def colours(n=50_000, seed=11):
    rng = np.random.default_rng(seed)
    a = rng.uniform(0, 120, size=(n, 3))
    a[rng.random(n) < 0.05, 1] = np.nan   # clouds
    a[rng.random(n) < 0.05] = 0           # no-data
    a[rng.random(n) < 0.05] = 50.0        # achromatic
    return a


def assert_same_bits(r, s):
    assert list(r) == list(s)
    for name in r:
        assert r[name].dtype == s[name].dtype, name
        assert r[name].tobytes() == s[name].tobytes(), name


@pytest.fixture(scope="module")
def table():
    a = colours()
    return a, xyzwsv.characterise(a, threads=1)


@pytest.mark.parametrize("threads", [2, 3, 7, 64, None])
@pytest.mark.parametrize("raw", [False, True])
def test_thread_counts_give_identical_results(table, threads, raw):
    a, _ = table
    assert_same_bits(xyzwsv.characterise(a, threads=threads, raw=raw),
                     xyzwsv.characterise(a, threads=1, raw=raw))


@pytest.mark.parametrize("block_rows", [1, 1000, 4097])
def test_block_sizes_give_identical_results(table, monkeypatch, block_rows):
    a, expected = table
    monkeypatch.setattr(xyzwsv._arrays, "_BLOCK_ROWS", block_rows)
    # float16 and integers are converted block by block; float32 is read in place.
    for dtype in (np.float16, np.int32):
        b = np.nan_to_num(a[:5000]).astype(dtype)
        assert_same_bits(xyzwsv.characterise(b, threads=3),
                         xyzwsv.characterise(b.astype(np.float64), threads=1))


def test_float32_is_read_exactly(table):
    a, _ = table
    b = a.astype(np.float32)
    assert_same_bits(xyzwsv.characterise(b), xyzwsv.characterise(b.astype(np.float64)))


@pytest.mark.parametrize("fields", [("lambda",), ("message", "ok"), ("pc", "yV", "purple"),
                                    "W"])
def test_fields_return_only_what_was_asked_for(table, fields):
    a, expected = table
    r = xyzwsv.characterise(a, fields=fields, threads=2)
    names = (fields,) if isinstance(fields, str) else fields
    assert list(r) == list(names)
    for name in names:
        assert r[name].tobytes() == expected[name].tobytes(), name


@pytest.mark.parametrize("fields, error", [
    (("lambda", "wavelength"), ValueError), (("x", "x"), ValueError), ((), ValueError),
    ((1,), ValueError),
])
def test_unknown_fields_are_refused(fields, error):
    with pytest.raises(error, match="field"):
        xyzwsv.characterise([1, 2, 3], fields=fields)


@pytest.mark.parametrize("threads, error", [(0, ValueError), (-3, ValueError), (1.5, TypeError),
                                            ("2", TypeError), (True, TypeError)])
def test_wrong_thread_counts_are_refused(threads, error):
    with pytest.raises(error, match="threads"):
        xyzwsv.characterise([1, 2, 3], threads=threads)


def test_a_huge_thread_count_is_capped():
    a = colours(10_000)
    assert_same_bits(xyzwsv.characterise(a, threads=2**70), xyzwsv.characterise(a, threads=1))


def test_threads_the_system_refuses_leave_their_rows_to_the_others():
    # With little address space left, most of the 64 threads' stacks cannot be mapped: the
    # call still computes every row, identically, and says so with a warning.
    script = textwrap.dedent("""
        import resource, warnings
        import numpy as np
        import xyzwsv
        a = np.random.default_rng(5).uniform(0, 100, size=(64 * 4096, 3))
        expected = xyzwsv.characterise(a, threads=1)
        with open("/proc/self/status") as status:
            size = next(int(l.split()[1]) for l in status if l.startswith("VmSize:")) * 1024
        resource.setrlimit(resource.RLIMIT_AS, (size + 160 * 2**20, resource.RLIM_INFINITY))
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            r = xyzwsv.characterise(a, threads=64)
        assert all(r[k].tobytes() == expected[k].tobytes() for k in r)
        print(len(caught), caught[0].message if caught else "")
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    count, _, text = done.stdout.partition(" ")
    assert count == "1" and "refused" in text
