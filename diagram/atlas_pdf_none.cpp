#include "diagram/atlas_pdf.h"

namespace xyzwsv {

// A build without cairo (Windows): the atlas is written as a folder of SVG pages only.
bool AtlasPdfAvailable() {
  return false;
}

bool AtlasPdf(const Atlas&, std::string& pdf) {
  pdf.clear();
  return false;
}

}  // namespace xyzwsv
