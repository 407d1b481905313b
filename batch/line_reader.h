#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace xyzwsv {

// Lines of a text stream in bounded memory, whatever the input.
//
// LF, CRLF and a lone CR (old spreadsheet exports) each end a line. The stream is read in
// chunks of 64 KiB, and a line longer than kMaxLineBytes is not kept: it is read to its end
// and marked too long, so a file without line ends, or with one line of gigabytes, costs no
// more memory than one chunk and one longest line. Reading never waits for more bytes than
// the input holds: a chunk is whatever has arrived (at least one byte), so a line from a slow
// producer is taken as soon as it is complete; and just before the reader would have to
// wait for the input, it calls beforeWaiting (when set), so that its user can pass on what
// it has made of the lines so far.

inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;  // 1 MiB

struct LineReader {
  std::string line;                  // the current line without its end (empty when too long)
  bool tooLong = false;              // the current line had more than kMaxLineBytes bytes
  bool ended = false;                // the current line has a line end (the last may not)
  std::vector<char> chunk;           // bytes read ahead
  std::size_t position = 0;          // next unread byte of chunk
  std::size_t filled = 0;            // bytes in chunk
  bool afterCarriageReturn = false;  // an LF now is the second half of a CRLF
  bool stopWhenTooLong = false;      // return a too long line at once, unread to its end
                                     // (for a reader that ends its input there)
  std::function<void()> beforeWaiting;
};

// Reads the next line into reader. False at the end of the input, or when the stream cannot
// be read further (the caller checks in.bad()).
bool ReadLine(std::istream& in, LineReader& reader);

}  // namespace xyzwsv
