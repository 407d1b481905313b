#pragma once

#include "reports/output_list.h"

namespace xyzwsv {

// "Test Tab. I/II": sets the program's results beside Zarev's published tables and appends
// the three tables (93 lines with the embedded data).
void RunReferenceTests(OutputList& output);

}  // namespace xyzwsv
