#pragma once

#include <string>
#include <string_view>

#include "diagram/chromaticity_diagram.h"

namespace xyzwsv {

// The diagram as an SVG picture (UTF-8): the CIE 1931 chromaticity diagram with the
// spectral locus (marks every 10 nm, labelled where they stand apart), the purple line, the
// white point E, the colour F, the ray from E through F to the boundary point R and the
// dashed ray to the opposite boundary point G, and the values written beside it.
std::string ChromaticityDiagramSvg(const ChromaticityDiagram& diagram);

// The SVG picture of the colour whose three field texts are read as the window reads its
// input fields. A failed characterisation still gives the diagram, with the reason on it.
std::string ChromaticityDiagramSvg(std::string_view textX, std::string_view textY,
                                   std::string_view textZ);
// The same measured against `reference` (another white point or observer).
std::string ChromaticityDiagramSvg(std::string_view textX, std::string_view textY,
                                   std::string_view textZ, const ColourReference& reference);

}  // namespace xyzwsv
