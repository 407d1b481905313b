#pragma once

#include <string>

namespace xyzwsv {

// Writes the shortest round-trip text of value at out and returns the end: byte for byte
// what std::to_chars(first, last, value) writes (the fewest digits that read back, of those
// the nearest, fixed or scientific form by the fewest characters, fixed on a tie; "-0",
// "inf", "nan" with their signs), on every target, also where the C++ library has no
// floating-point to_chars (emscripten), and several times faster than the library. out must
// have room for kShortestNumberRoom characters (the text is at most 24; the rest is scratch
// space).
inline constexpr int kShortestNumberRoom = 48;
char* WriteShortestNumber(char* out, double value);

// The same text, byte for byte, found faster when value is the double nearest to a decimal
// of at most six decimals and fifteen digits, as a value read from a table usually is (the
// batch's echoed X, Y, Z); any other value costs a test more than WriteShortestNumber.
char* WriteShortestNumberOfShortDecimal(char* out, double value);

// The same text as a string.
inline std::string ShortestNumberText(double value) {
  char text[kShortestNumberRoom];
  return std::string(text, WriteShortestNumber(text, value));
}

}  // namespace xyzwsv
