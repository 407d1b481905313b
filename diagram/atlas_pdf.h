#pragma once

#include <string>

#include "diagram/atlas.h"

namespace xyzwsv {

// Whether this build writes PDF: with the cairo library, which the native Linux build uses
// where it is installed; the Windows build has none and writes the atlas as SVG pages only.
bool AtlasPdfAvailable();

// The atlas as one PDF document in `pdf`: the contents page, then the hue pages in order,
// each page the size of its layout (1 page unit = 1 pt). False, with `pdf` empty, without
// cairo or when cairo reports an error.
bool AtlasPdf(const Atlas& atlas, std::string& pdf);

}  // namespace xyzwsv
