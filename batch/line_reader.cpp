#include "batch/line_reader.h"

#include <algorithm>

namespace xyzwsv {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

bool Refill(std::istream& in, LineReader& reader) {
  if (reader.chunk.empty()) reader.chunk.resize(kChunkBytes);
  in.read(reader.chunk.data(), static_cast<std::streamsize>(reader.chunk.size()));
  reader.filled = static_cast<std::size_t>(in.gcount());
  reader.position = 0;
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
    if (stop != end) {
      reader.afterCarriageReturn = *stop == '\r';
      ++reader.position;
      reader.ended = true;
      return true;
    }
  }
}

}  // namespace xyzwsv
