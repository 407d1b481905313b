#pragma once

#include <string_view>

#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"
#include "reports/output_list.h"

namespace xyzwsv {

// A colour as typed into the three fields: the values read and their characterisation.
struct TypedColour {
  double X = 0;
  double Y = 0;
  double Z = 0;
  Characterisation rec;
};

// Reads the three field texts as the window reads them (ReadNumberField) and characterises
// the colour once, for the report, the picture and the summary alike.
TypedColour ReadAndCharacterise(std::string_view textX, std::string_view textY,
                                std::string_view textZ);
// The same against `reference` (colour_reference.h).
TypedColour ReadAndCharacterise(std::string_view textX, std::string_view textY,
                                std::string_view textZ, const ColourReference& reference);

// "Berechnen": reads the three field texts, echoes the values read, characterises the
// colour and appends the block of result lines (3, 5, 9 or 10 lines).
void ShowCharacterisation(OutputList& output, std::string_view textX, std::string_view textY,
                          std::string_view textZ);
// The same against `reference`: for any other than E with the 2° observer, a line naming the
// white point and the observer follows the values read.
void ShowCharacterisation(OutputList& output, std::string_view textX, std::string_view textY,
                          std::string_view textZ, const ColourReference& reference);

// The same block for values already read and characterised: rec is Characterise(X, Y, Z),
// its message the last line (or `message`, the record's with further notes, for a spectrum).
void AppendCharacterisationReport(OutputList& output, double X, double Y, double Z,
                                  const Characterisation& rec, std::string_view message);
inline void AppendCharacterisationReport(OutputList& output, double X, double Y, double Z,
                                         const Characterisation& rec) {
  AppendCharacterisationReport(output, X, Y, Z, rec, rec.message);
}
// The same for rec = Characterise(X, Y, Z, reference): for any other reference than E with
// the 2° observer, a line naming it follows the values read (ShowCharacterisation's block).
void AppendCharacterisationReport(OutputList& output, double X, double Y, double Z,
                                  const Characterisation& rec, std::string_view message,
                                  const ColourReference& reference);

}  // namespace xyzwsv
