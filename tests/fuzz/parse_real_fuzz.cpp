// ParseReal and ReadNumberField on arbitrary bytes, against the C library's strtod in the "C"
// locale (the conversion they must equal): identical bits, or NaN on both sides with the
// same sign.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tests/support/number_text_cases.h"
#include "text/number_text.h"

namespace {

// strtod reads up to the first NUL; nothing after a NUL can belong to a number.
double CConversion(std::string_view text) {
  return std::strtod(std::string(text).c_str(), nullptr);
}

std::string FieldAsTheWindowReadsIt(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::string replaced(text);
  for (char& c : replaced) {
    if (c == ',') c = '.';
  }
  return replaced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const double parsed = xyzwsv::ParseReal(text);
  const double expected = CConversion(text);
  FUZZ_CHECK(xyzwsv::testing_support::SameReal(parsed, expected), "ParseReal gave %a, strtod %a",
             parsed, expected);

  const double field = xyzwsv::ReadNumberField(text);
  const double expectedField = CConversion(FieldAsTheWindowReadsIt(text));
  FUZZ_CHECK(xyzwsv::testing_support::SameReal(field, expectedField),
             "ReadNumberField gave %a, strtod %a", field, expectedField);
  return 0;
}
