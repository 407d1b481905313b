"""The ``.xyzwsv`` accessor of xarray DataArrays: ``da.xyzwsv.characterise(dim)`` is
:func:`characterise_xarray` of the array. Registered as soon as xarray is imported, before or
after this package, without importing xarray itself.
"""

import importlib.util
import sys
from typing import Optional

from ._xarray import characterise_xarray


class CharacterisationAccessor:
    """``da.xyzwsv.characterise(dim="band", ...)``: :func:`characterise_xarray` of the array."""

    def __init__(self, da):
        self._da = da

    def characterise(self, dim: str = "band", *, fields=None, raw: bool = False,
                     threads: Optional[int] = None, sensor: Optional[str] = None,
                     white="E", observer: int = 2):
        return characterise_xarray(self._da, dim, fields=fields, raw=raw, threads=threads,
                                   sensor=sensor, white=white, observer=observer)


def _register(xarray_module) -> None:
    if not hasattr(xarray_module.DataArray, "xyzwsv"):
        xarray_module.register_dataarray_accessor("xyzwsv")(CharacterisationAccessor)


class _XarrayImportWatcher:
    """Registers the accessor as soon as xarray has been imported, so that importing this
    package neither costs xarray's import time nor depends on the order of the imports. It
    watches the one import of the name "xarray" and then leaves."""

    def find_spec(self, fullname, path, target=None):
        if fullname != "xarray":
            return None
        sys.meta_path.remove(self)
        spec = importlib.util.find_spec(fullname)
        if spec is None or spec.loader is None or not hasattr(spec.loader, "exec_module"):
            return spec
        execute = spec.loader.exec_module

        def exec_module(module):
            execute(module)
            _register(module)

        spec.loader.exec_module = exec_module
        return spec


if "xarray" in sys.modules:
    _register(sys.modules["xarray"])
else:
    sys.meta_path.insert(0, _XarrayImportWatcher())
