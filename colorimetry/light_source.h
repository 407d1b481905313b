#pragma once

#include "colorimetry/characterisation.h"

namespace xyzwsv {

// Turns a result of Characterise for the tristimulus values of a light source (an emission
// spectrum) into the light source's result; a failure stays as it is. See light_source.cpp.
void MarkAsLightSource(Characterisation& rec);

}  // namespace xyzwsv
