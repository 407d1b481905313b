#pragma once

#include <string>
#include <vector>

#include "diagram/hue_page.h"

namespace xyzwsv {

// The atlas: a hue page for every 10 nm of the spectrum and for the purples, and a contents
// page that lists them with the full colour of each. Laid out once; the SVG folder and the
// PDF are two renderings of it.

// The hues, in the order of the hue circle: 380, 390, ... 700 nm, then the purples from the
// red end to the violet one, complementary wavelengths -500, -510, ... -560 nm. Above 700 nm
// the spectrum adds no hue of its own: 699 to 780 nm lie practically on one point of the
// diagram, the red end of the purple line.
std::vector<double> AtlasHues();

// One line of the contents: the full colour's swatch and the hue's name, with the page it
// stands for (the file of that page in the SVG folder, its page number in the PDF).
struct ContentsEntry {
  double left = 0;  // the swatch
  double top = 0;
  double size = 0;
  std::string fill;
  PageText name;
  std::string fileName;  // "farbton-580.svg"
  int pageNumber = 0;    // in the PDF, the contents page being 1
};

struct ContentsPage {
  double width = 0;
  double height = 0;
  std::vector<PageText> texts;
  std::vector<ContentsEntry> entries;
};

struct Atlas {
  ContentsPage contents;
  std::vector<HuePage> pages;  // in AtlasHues order
};

// Every page of the atlas with contents in `steps` steps (see HuePageSteps).
Atlas LayOutAtlas(int steps);

}  // namespace xyzwsv
