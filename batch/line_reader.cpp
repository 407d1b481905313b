#include "batch/line_reader.h"

#include <algorithm>

namespace xyzwsv {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

/*
 * The next bytes of the input: whatever it holds now, up to a chunk, and when it holds
 * nothing, the wait for at least one byte (peek). readsome takes only what the stream buffer
 * reports as available without waiting (for a file: the rest of it; for a pipe: what the
 * producer has written), so a slow producer's line is read when it is there, not once a
 * whole chunk has come. A stream buffer that reports nothing (one without a buffer of its
 * own) is read a whole chunk at a time, waiting as before.
 */
bool Refill(std::istream& in, LineReader& reader) {
  if (reader.chunk.empty()) reader.chunk.resize(kChunkBytes);
  reader.position = 0;
  reader.filled = 0;
  if (reader.beforeWaiting && in.rdbuf() && in.rdbuf()->in_avail() <= 0) reader.beforeWaiting();
  if (in.peek() == std::istream::traits_type::eof()) return false;
  char* data = reader.chunk.data();
  const std::size_t room = reader.chunk.size();
  while (reader.filled < room) {
    const std::streamsize got =
        in.readsome(data + reader.filled, static_cast<std::streamsize>(room - reader.filled));
    if (got <= 0) break;
    reader.filled += static_cast<std::size_t>(got);
  }
  if (reader.filled == 0) {
    in.read(data, static_cast<std::streamsize>(room));
    reader.filled = static_cast<std::size_t>(in.gcount());
  }
  return reader.filled > 0;
}

// Keeps the bytes while the line stays within the limit; past it, keeps nothing more.
void Append(LineReader& reader, const char* bytes, std::size_t count) {
  if (reader.tooLong) return;
  if (reader.line.size() + count > kMaxLineBytes) {
    reader.tooLong = true;
    reader.line.clear();
    return;
  }
  reader.line.append(bytes, count);
}

}  // namespace

bool ReadLine(std::istream& in, LineReader& reader) {
  reader.line.clear();
  reader.tooLong = false;
  reader.ended = false;
  bool started = false;
  while (true) {
    if (reader.position == reader.filled && !Refill(in, reader)) return started;
    const char* data = reader.chunk.data();
    if (reader.afterCarriageReturn) {
      reader.afterCarriageReturn = false;
      if (data[reader.position] == '\n') {
        ++reader.position;
        continue;
      }
    }
    const char* begin = data + reader.position;
    const char* end = data + reader.filled;
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
    started = true;
    Append(reader, begin, static_cast<std::size_t>(stop - begin));
    reader.position = static_cast<std::size_t>(stop - data);
    if (reader.tooLong && reader.stopWhenTooLong) return true;
    if (stop != end) {
      reader.afterCarriageReturn = *stop == '\r';
      ++reader.position;
      reader.ended = true;
      return true;
    }
  }
}

}  // namespace xyzwsv
