import os
import subprocess
from pathlib import Path

import pytest

PROJECT = Path(__file__).resolve().parents[2]


class CountingScheduler:
    """A dask scheduler that counts its calls (computations) and runs them synchronously."""

    def __init__(self):
        self.calls = 0

    def __call__(self, dsk, keys, **kwargs):
        import dask

        self.calls += 1
        return dask.get(dsk, keys, **kwargs)


@pytest.fixture(scope="session")
def cli():
    """Runs the native xyzwsv-cli: XYZWSV_CLI if set (then it must exist), else the
    native preset's build, skipped with a note when that has not been built."""
    path = os.environ.get("XYZWSV_CLI")
    if path is None:
        path = PROJECT / "build" / "native" / "cli" / "xyzwsv-cli"
        if not path.exists():
            pytest.skip(f"{path} not built (cmake --build --preset native)")
    elif not Path(path).exists():
        pytest.fail(f"XYZWSV_CLI={path} does not exist")

    def run(*args, input=None):
        done = subprocess.run([str(path), *args], input=input, capture_output=True,
                              check=False)
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")

    return run
