#pragma once

#include <string>
#include <string_view>

namespace xyzwsv {

// An SVG picture (UTF-8) of the construction for one colour: the CIE 1931 chromaticity
// diagram with the spectral locus (marks every 10 nm, labelled where they stand apart),
// the purple line, the white point E, the colour F, the ray from E through F to the
// boundary point and the dashed ray to the opposite boundary point, and the values x, y,
// wavelength (purples: complementary, negative), yS, yV and W, S, V written beside it.
// The three texts are read as the window reads its input fields. A failed characterisation
// still gives the diagram, with the reason written on it.
std::string ChromaticityDiagramSvg(std::string_view textX, std::string_view textY,
                                   std::string_view textZ);

}  // namespace xyzwsv
