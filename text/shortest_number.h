#pragma once

#include <string>

namespace xyzwsv {

// Writes the shortest round-trip text of value at out and returns the end: byte for byte
// what std::to_chars writes (digits as std::to_chars's shortest
// search picks them, fixed or scientific form by the fewest characters, fixed on a tie), but
// for the magnitudes a batch row mostly holds without the library's general machinery. out
// must have room for kShortestNumberRoom characters (the text is at most 24; the rest is
// scratch space).
inline constexpr int kShortestNumberRoom = 48;
char* WriteShortestNumber(char* out, double value);

// The same text as a string.
inline std::string ShortestNumberText(double value) {
  char text[kShortestNumberRoom];
  return std::string(text, WriteShortestNumber(text, value));
}

}  // namespace xyzwsv
