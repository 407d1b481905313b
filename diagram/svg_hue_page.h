#pragma once

#include <string>

#include "diagram/atlas.h"
#include "diagram/hue_page.h"

namespace xyzwsv {

// A laid-out hue page as an SVG picture (UTF-8). Each patch is a <rect> with id
// "patch-W-S-V" (the steps of white, black and full colour), its screen colour as fill, the
// designation as its <title> and as data-designation, data-in-gamut="0" where the screen
// cannot show the colour itself, and the out-of-gamut corner drawn on it.
std::string HuePageSvg(const HuePage& page);
// A patch's id in that picture: "patch-W-S-V".
std::string PatchId(const HuePatch& patch);

// The atlas's contents page as an SVG picture, each line linking to its page's file.
std::string ContentsPageSvg(const ContentsPage& contents);

// The atlas's folder index: an HTML page that lists the hue pages with their swatches.
std::string ContentsPageHtml(const Atlas& atlas);

}  // namespace xyzwsv
