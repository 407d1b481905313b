#include "cli/file_output.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace xyzwsv {
namespace {

namespace fs = std::filesystem;

std::error_code LastSystemError() {
  return std::error_code(errno, std::generic_category());
}

/*
 * The temporary file's name, kept where a signal handler can reach it without allocating:
 * SIGINT, SIGTERM (and SIGHUP where it exists) during the write remove the temporary file
 * before the program ends as the signal would have ended it, so no half-written picture is
 * left beside the target.
 */
#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif
NativeChar g_temporaryName[4096];
volatile std::sig_atomic_t g_temporaryExists = 0;

const int kCleanedSignals[] = {SIGINT, SIGTERM,
#ifdef SIGHUP
                               SIGHUP
#endif
};

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (g_temporaryExists) {
#ifdef _WIN32
    _wunlink(g_temporaryName);
#else
    unlink(g_temporaryName);
#endif
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The temporary file is removed when a signal ends the program while it exists.
class TemporaryGuard {
 public:
  explicit TemporaryGuard(const fs::path& temporary) {
    const auto& name = temporary.native();
    fits_ = name.size() < sizeof g_temporaryName / sizeof g_temporaryName[0];
    if (!fits_) return;
    std::memcpy(g_temporaryName, name.c_str(), (name.size() + 1) * sizeof(NativeChar));
    for (const int signal : kCleanedSignals) {
      previous_[Index(signal)] = std::signal(signal, RemoveTemporaryAndEnd);
    }
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;
  // Called just before the file is created and once it is gone (renamed or removed).
  void Exists(bool exists) { g_temporaryExists = fits_ && exists ? 1 : 0; }
  ~TemporaryGuard() {
    g_temporaryExists = 0;
    if (!fits_) return;
    for (const int signal : kCleanedSignals) {
      // A signal ignored before (nohup) stays ignored.
      if (previous_[Index(signal)] != SIG_ERR) std::signal(signal, previous_[Index(signal)]);
    }
  }

 private:
  static std::size_t Index(int signal) {
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
      if (kCleanedSignals[i] == signal) return i;
    }
    return 0;
  }
  bool fits_ = false;
  void (*previous_[std::size(kCleanedSignals)])(int) = {};
};

// Whether the process may write the existing file, as the shell's ">" would: opening it for
// writing (without truncating it) is the one test that knows of every rule (mode bits for
// this user, root's privilege, access lists, a read-only file system).
std::error_code MayWrite(const fs::path& existing) {
#ifdef _WIN32
  if (_waccess(existing.c_str(), 2) != 0) return LastSystemError();
#else
  const int fd = open(existing.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LastSystemError();
  close(fd);
#endif
  return {};
}

// content into a new file (it must not exist yet), mode as ">" gives a new file.
std::error_code WriteNewFile(const fs::path& path, std::string_view content) {
#ifdef _WIN32
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (file) file.close();
  if (file.fail()) return std::make_error_code(std::errc::io_error);
  return {};
#else
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return LastSystemError();
  std::error_code error;
  for (std::size_t written = 0; written < content.size() && !error;) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = LastSystemError();
    }
  }
  if (close(fd) != 0 && !error) error = LastSystemError();
  return error;
#endif
}

// The replaced file's mode, and its owner and group where the process may set them (root
// may; another user may at most give the file a group of its own), on the new file.
void KeepModeAndOwner(const fs::path& replaced, const fs::path& replacement) {
#ifdef _WIN32
  std::error_code ignored;
  fs::permissions(replacement, fs::status(replaced, ignored).permissions(),
                  fs::perm_options::replace, ignored);
#else
  struct stat old {};
  if (stat(replaced.c_str(), &old) != 0) return;
  // The owner first: changing it clears the set-user-ID and set-group-ID bits.
  if (chown(replacement.c_str(), old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly =
        chown(replacement.c_str(), static_cast<uid_t>(-1), old.st_gid);
  }
  chmod(replacement.c_str(), old.st_mode & 07777);
#endif
}

// A short name beside target that no other run picks (".xyzwsv-3f9c0e2a71d4b658.tmp"):
// short, so that a target whose name is near the file system's limit still gets one.
fs::path TemporaryBeside(const fs::path& target) {
  std::random_device entropy;
  const std::uint64_t suffix = (std::uint64_t{entropy()} << 32) ^ entropy();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = ".xyzwsv-";
  for (int i = 0; i < 16; ++i) name += kHex[(suffix >> (60 - 4 * i)) & 0xF];
  name += ".tmp";
  return target.parent_path() / name;
}

bool WriteInPlace(const fs::path& target, std::string_view content, std::error_code& why) {
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  if (file) file.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (file) file.close();
  if (!file.fail()) return true;
  why = std::make_error_code(std::errc::io_error);
  return false;
}

}  // namespace

bool WriteFileReplacing(const fs::path& requested, std::string_view content, std::error_code& why) {
  why.clear();
  std::error_code ec;
  fs::path target = requested;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::weakly_canonical(target, ec);
    if (ec) {
      why = ec;
      return false;
    }
  }
#ifdef _WIN32
  // Windows' file systems take names of at most 255 UTF-16 units, and its C library reports
  // a longer one as a general failure: said here, as the other systems say it themselves.
  if (target.filename().native().size() > 255) {
    why = std::make_error_code(std::errc::filename_too_long);
    return false;
  }
#endif
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) {
    why = std::make_error_code(std::errc::is_a_directory);
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) return WriteInPlace(target, content, why);
  const bool replacing = fs::exists(status);
  if (replacing) {
    why = MayWrite(target);
    if (why) return false;
  }

  const fs::path temporary = TemporaryBeside(target);
  TemporaryGuard guard(temporary);
  guard.Exists(true);
  why = WriteNewFile(temporary, content);
  if (!why) {
    if (replacing) KeepModeAndOwner(target, temporary);
    fs::rename(temporary, target, why);
    if (!why) {
      guard.Exists(false);
      return true;
    }
  }
  fs::remove(temporary, ec);
  guard.Exists(false);
  return false;
}

bool WriteFileReplacing(const fs::path& target, std::string_view content) {
  std::error_code why;
  return WriteFileReplacing(target, content, why);
}

}  // namespace xyzwsv
