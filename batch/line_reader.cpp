#include "batch/line_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

/*
 * The first LF or CR in [begin, end), or end: eight bytes at a time, a byte of the word
 * being LF (CR) exactly when the same byte of word ^ 0x0A0A.. (^ 0x0D0D..) is zero. x - 0x01..
 * & ~x & 0x80.. marks every zero byte of x, and above the lowest zero byte maybe others (a
 * borrow), so the lowest mark is the first line end. The bytes of a word are taken in
 * memory order on a little-endian machine; elsewhere one at a time.
 */
const char* FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    for (; end - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t lf = word ^ (kOnes * '\n');
      const std::uint64_t cr = word ^ (kOnes * '\r');
      const std::uint64_t marks = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighBits;
      if (marks != 0) return p + std::countr_zero(marks) / 8;
    }
  }
  while (p != end && *p != '\n' && *p != '\r') ++p;
  return p;
}

}  // namespace

bool ReadLineText(std::istream& in, LineReader& reader) {
  reader.line.clear();
  reader.text = {};
  reader.tooLong = false;
  reader.ended = false;
  bool started = false;
  while (true) {
    if (reader.position == reader.filled && !Refill(in, reader)) {
      reader.text = reader.line;
      return started;
    }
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
    const char* stop = FindLineEnd(begin, end);
    const auto length = static_cast<std::size_t>(stop - begin);
    reader.position = static_cast<std::size_t>(stop - data);
    if (reader.tooLong && reader.stopWhenTooLong) return true;
    if (stop != end) {
      reader.afterCarriageReturn = *stop == '\r';
      ++reader.position;
      reader.ended = true;
      if (!started && length <= kMaxLineBytes) {
        // The whole line lies in the chunk: no copy.
        reader.text = std::string_view(begin, length);
        return true;
      }
      Append(reader, begin, length);
      reader.text = reader.line;
      return true;
    }
    started = true;
    Append(reader, begin, length);
  }
}

bool ReadLine(std::istream& in, LineReader& reader) {
  const bool read = ReadLineText(in, reader);
  if (reader.text.data() != reader.line.data()) reader.line.assign(reader.text);
  reader.text = reader.line;
  return read;
}

}  // namespace xyzwsv
