#include "diagram/atlas_pdf.h"

namespace xyzwsv {

// A program without cairo: in the Windows build the atlas is written as a folder of SVG pages
// only; xyzwsv-cli of the Linux build hands the atlas to xyzwsv-atlas before it gets here.
bool AtlasPdfAvailable() {
  return false;
}

bool AtlasPdf(const Atlas&, std::string& pdf) {
  pdf.clear();
  return false;
}

}  // namespace xyzwsv
