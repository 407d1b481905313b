#pragma once

#include <span>
#include <string>
#include <vector>

namespace xyzwsv {

// The names under which a table's carried columns (names, IDs, coordinates) are written
// beside the results. A carried column may be named like a result column: a measurement
// sheet's own "x" or "lambda" from an earlier evaluation, a "message" column. Its data are
// kept, but two columns of one name would make the CSV ambiguous and clash in a DataFrame,
// so such a column is renamed: "_input" appended, or "_input_2", "_input_3", ... when that
// name is taken too (by a result column or a carried column before it). Names are compared
// exactly, byte for byte; the first carried column of a name keeps it unless a result column
// has it. --keep and the header's own names still select columns as the input names them.
//
// `uncertainty`: the output holds the columns of batch --uncertainty as well.
std::vector<std::string> OutputCarriedNames(std::span<const std::string> carriedNames,
                                            bool uncertainty);

}  // namespace xyzwsv
