// FormatFixed on arbitrary doubles and decimal counts, against the C library's fixed-point
// conversion snprintf("%.*f") in the "C" locale with the program's own rules around it: the
// count limited to 0..512, an exact zero printed unsigned, and the three words.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tests/support/number_text_cases.h"
#include "text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 0;
  std::int32_t decimals = 0;
  if (size < sizeof value + sizeof decimals) return 0;
  std::memcpy(&value, data, sizeof value);
  std::memcpy(&decimals, data + sizeof value, sizeof decimals);

  const std::string text = xyzwsv::FormatFixed(value, decimals);

  const int limited = decimals < 0 ? 0 : decimals > 512 ? 512 : decimals;
  const std::string expected = xyzwsv::testing_support::ExpectedFixedText(value, limited);
  FUZZ_CHECK(text == expected, "FormatFixed(%a, %d) gave \"%s\", expected \"%s\"", value,
             static_cast<int>(decimals), text.c_str(), expected.c_str());
  return 0;
}
