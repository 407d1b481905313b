#include "cli/file_output.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace xyzwsv {
namespace {

namespace fs = std::filesystem;

bool WriteWhole(const fs::path& path, std::string_view content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (file) file.close();
  return !file.fail();
}

// A name beside target that no other run picks: the target's name, hidden, with a random
// suffix ("bild.svg" -> ".bild.svg.3f9c0e2a71d4b658.tmp").
fs::path TemporaryBeside(const fs::path& target) {
  std::random_device entropy;
  const std::uint64_t suffix = (std::uint64_t{entropy()} << 32) ^ entropy();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 0; i < 16; ++i) hex[i] = kHex[(suffix >> (60 - 4 * i)) & 0xF];
  fs::path name = target.filename();
  name = fs::path(u8".") += name;
  name += "." + hex + ".tmp";
  return target.parent_path() / name;
}

}  // namespace

bool WriteFileReplacing(const fs::path& requested, std::string_view content) {
  std::error_code ec;
  fs::path target = requested;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return !fs::is_directory(status) && WriteWhole(target, content);
  }

  const fs::path temporary = TemporaryBeside(target);
  if (WriteWhole(temporary, content)) {
    fs::rename(temporary, target, ec);
    if (!ec) return true;
  }
  fs::remove(temporary, ec);
  return false;
}

}  // namespace xyzwsv
