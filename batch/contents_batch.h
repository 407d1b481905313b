#pragma once

#include <istream>
#include <ostream>

namespace xyzwsv {

// batch --from-contents: each line holds a designation lambda, W, S (read as batch reads
// X, Y, Z: ',' or ';', a decimal comma in ';' rows, a header line skipped); its row is the
// usual batch row (batch_writer.h) of the X, Y, Z that ColourFromContents finds for it, with
// V = 1 - W - S. A malformed line, or a designation that names no colour (a wavelength outside
// the table, lambda 0 with V > 0), gives a row with empty numbers, ok 0 and a message naming
// its line, plus that message on `err`. Returns 0 when every line gave a colour, else 1 (also
// for a read or write error, and for UTF-16 input, of which nothing is written to `out`).
// One thread: a designation costs two boundary searches more than a colour, still far less
// than writing its row.
int RunContentsBatch(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace xyzwsv
