#pragma once

// Generated cases of the number text, shared by the differential tests and the soak, with
// their references: the C library's snprintf("%.*f") and strtod in the "C" locale. Only
// glibc serves as the reference (the Windows C library rounds otherwise).

#include <optional>
#include <string>

#include "tests/support/case_random.h"

namespace xyzwsv::testing_support {

struct FixedInput {
  double value;
  int decimals;
};

// A value and a number of decimals (0..512) that put FormatFixed's rounding to work.
FixedInput RandomFixedInput(CaseRandom& random);
// What FormatFixed must write: snprintf("%.*f"), with FormatFixed's own spellings of the
// non-finite values and an exact zero unsigned.
std::string ExpectedFixedText(double value, int decimals);

// A text of any shape the C number grammar has (white space, signs, decimal and hexadecimal
// numbers with long digit strings and far exponents, exact and near ties, the words inf,
// infinity and nan(...), and characters the grammar cares about thrown together).
std::string RandomParseText(CaseRandom& random);
// Identical bits, or both NaN with the same sign.
bool SameReal(double a, double b);
// The strict reading by its definition: strtod takes all of the text that remains when
// spaces and tabs are trimmed from both ends (and that text begins with no other space).
std::optional<double> WholeTextByStrtod(const std::string& text);

}  // namespace xyzwsv::testing_support
