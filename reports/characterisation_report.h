#pragma once

#include <string_view>

#include "reports/output_list.h"

namespace xyzwsv {

// "Berechnen": reads the three field texts, echoes the values read, characterises the
// colour and appends the block of result lines (3, 5, 9 or 10 lines).
void ShowCharacterisation(OutputList& output, std::string_view textX, std::string_view textY,
                          std::string_view textZ);

}  // namespace xyzwsv
