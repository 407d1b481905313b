"""The display colours of the Forel-Ule classes, computed by the compiled core from the X, Y, Z
of its embedded 2013 scale through the one conversion to sRGB that the page and the window
use (the class's hue brightened); the same colours as the colour table of ``xyzwsv-cli
scene``'s GeoTIFF. matplotlib is imported by :func:`fu_colormap` only.

>>> len(FU_COLOURS), FU_COLOURS[0], fu_hex_colours()[20]
(21, (41, 131, 255), '#ff9227')
"""

from typing import Tuple

import numpy as np

from . import _engine

#: The display colours of the Forel-Ule classes 1 to 21 (index k - 1 holds FU k): sRGB
#: (r, g, b), each 0 to 255.
FU_COLOURS: Tuple[Tuple[int, int, int], ...] = tuple(
    tuple(int(c) for c in colour) for colour in _engine.fu_colours())


def fu_hex_colours() -> Tuple[str, ...]:
    """The colours of :data:`FU_COLOURS` as "#rrggbb"."""
    return tuple("#{:02x}{:02x}{:02x}".format(*colour) for colour in FU_COLOURS)


def fu_colormap():
    """A matplotlib colormap and norm for Forel-Ule class maps (needs matplotlib).

    Returns
    -------
    (matplotlib.colors.ListedColormap, matplotlib.colors.BoundaryNorm)
        Class k (1 to 21) in the colour of :data:`FU_COLOURS`; 0 ("no class") and NaN
        transparent. Use both: ``ds["fu"].plot(cmap=cmap, norm=norm)`` or
        ``plt.imshow(fu, cmap=cmap, norm=norm)``.
    """
    from matplotlib.colors import BoundaryNorm, ListedColormap

    rgba = np.zeros((len(FU_COLOURS) + 1, 4))
    rgba[1:, :3] = np.array(FU_COLOURS) / 255
    rgba[1:, 3] = 1
    cmap = ListedColormap(rgba, name="forel_ule")
    cmap.set_bad((0, 0, 0, 0))
    # One bin per class: k - 0.5 < value <= k + 0.5 is class k.
    norm = BoundaryNorm(np.arange(len(FU_COLOURS) + 2) - 0.5, ncolors=len(FU_COLOURS) + 1)
    return cmap, norm
