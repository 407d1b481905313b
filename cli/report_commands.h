#pragma once

#include <ostream>
#include <string_view>

#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"

namespace xyzwsv {

// The window's two report commands on a text stream: every line the report appends is
// written as it comes, followed by "\n" (UTF-8, as the reports produce it).

// "Berechnen" with the three field texts.
void PrintCharacterisationReport(std::ostream& out, std::string_view textX, std::string_view textY,
                                 std::string_view textZ);
// The same block for a colour already characterised: rec is Characterise(X, Y, Z).
void PrintCharacterisationReport(std::ostream& out, double X, double Y, double Z,
                                 const Characterisation& rec);
// The same against another white point or observer (the block then names them).
void PrintCharacterisationReport(std::ostream& out, std::string_view textX, std::string_view textY,
                                 std::string_view textZ, const ColourReference& reference);
// "Test Tab. I/II".
void PrintReferenceTests(std::ostream& out);

}  // namespace xyzwsv
