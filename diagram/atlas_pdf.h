#pragma once

#include <string>

#include "diagram/atlas.h"

namespace xyzwsv {

// Whether this program writes PDF: with the cairo library (xyzwsv_atlas_pdf where the native
// Linux build finds it), or not (xyzwsv_atlas_no_pdf: the Windows build, which writes the atlas
// as SVG pages only, and programs that leave the atlas to the helper program xyzwsv-atlas).
bool AtlasPdfAvailable();

// The atlas as one PDF document in `pdf`: the contents page, then the hue pages in order,
// each page the size of its layout (1 page unit = 1 pt). False, with `pdf` empty, without
// cairo or when cairo reports an error.
bool AtlasPdf(const Atlas& atlas, std::string& pdf);

}  // namespace xyzwsv
