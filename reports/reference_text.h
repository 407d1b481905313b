#pragma once

#include <string>

#include "colorimetry/colour_reference.h"

namespace xyzwsv {

// How the reports name what a colour was measured against (colour_reference.h).

// The white point: its name ("D65"), or for one given by its chromaticity "x=0.31270
// y=0.32900" (5 decimals, as the reports write chromaticities).
std::string WhitePointText(const ColourReference& reference);

// The white point's mark in the diagram: its name, or "W" for one given by its chromaticity.
std::string WhitePointLabel(const ColourReference& reference);

// "Weißpunkt D65, 10°-Normalbeobachter (CIE 1964)": the line the report, and the note that
// batch and spectrum write on standard error, give for a reference other than the default;
// empty for E with the 2° observer, whose output stays as it always was.
std::string ReferenceNote(const ColourReference& reference);

}  // namespace xyzwsv
