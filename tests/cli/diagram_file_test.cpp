// diagram -o: the file appears whole or not at all; "-o -" means standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cli/file_output.h"
#include "cli_run.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace xyzwsv {
namespace {

namespace fs = std::filesystem;
using testing_support::CliRun;
using testing_support::RunCliOn;

// A fresh, empty directory for one test, removed with everything in it afterwards.
class DiagramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("xyzwsv_diagram_file_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path directory_;
};

TEST_F(DiagramFile, ReplacesAnOldFileWholeAndLeavesNothingBeside) {
  const std::string svg = RunCliOn({"diagram", "40", "20", "60"}).out;
  const fs::path file = directory_ / "Purpur.svg";
  Write(file, "old picture");
  const CliRun run = RunCliOn({"diagram", "40", "20", "60", "-o", file.string()});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Contents(file), svg);
  EXPECT_EQ(Entries(), std::set<std::string>{"Purpur.svg"});
}

TEST_F(DiagramFile, DashWritesToStandardOutput) {
  const fs::path cwd = fs::current_path();
  fs::current_path(directory_);
  const CliRun run = RunCliOn({"diagram", "40", "20", "60", "-o", "-"});
  fs::current_path(cwd);
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(run.out, RunCliOn({"diagram", "40", "20", "60"}).out);
  EXPECT_TRUE(Entries().empty());  // no file named "-"
}

TEST_F(DiagramFile, OnFailureTheOldStateStaysAndNoTemporaryFileRemains) {
  // A directory where the file should go (it cannot be replaced by a file), and a directory
  // that does not exist.
  fs::create_directory(directory_ / "Purpur.svg");
  Write(directory_ / "Purpur.svg" / "inside.txt", "kept");
  const fs::path targets[] = {directory_ / "Purpur.svg", directory_ / "fehlt" / "bild.svg"};
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    const CliRun run = RunCliOn({"diagram", "40", "20", "60", "-o", target.string()});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_NE(run.err.find("\u201E" + target.string() + "\u201C kann nicht geschrieben werden"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Entries(), std::set<std::string>{"Purpur.svg"});
    EXPECT_EQ(Contents(directory_ / "Purpur.svg" / "inside.txt"), "kept");
  }
}

TEST_F(DiagramFile, ALinkKeepsPointingAtTheReplacedFile) {
  const fs::path file = directory_ / "bild.svg";
  const fs::path link = directory_ / "aktuell.svg";
  Write(file, "old picture");
  std::error_code ec;
  fs::create_symlink("bild.svg", link, ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  ASSERT_TRUE(WriteFileReplacing(link, "new picture"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(file), "new picture");
  EXPECT_EQ(Entries(), (std::set<std::string>{"aktuell.svg", "bild.svg"}));
}

TEST_F(DiagramFile, ANameNearTheLimitGetsItsFileAndATooLongOneIsNamedAsSuch) {
  // The temporary name beside the target is short, whatever the target's name.
  const fs::path nearLimit = directory_ / (std::string(240, 'a') + ".svg");
  const CliRun written = RunCliOn({"diagram", "40", "20", "60", "-o", nearLimit.string()});
  EXPECT_EQ(written.status, kExitSuccess) << written.err;
  EXPECT_EQ(Entries(), std::set<std::string>{nearLimit.filename().string()});

  const fs::path tooLong = directory_ / (std::string(300, 'b') + ".svg");
  const CliRun refused = RunCliOn({"diagram", "40", "20", "60", "-o", tooLong.string()});
  EXPECT_EQ(refused.status, kExitFailure);
  EXPECT_NE(refused.err.find("kann nicht geschrieben werden (Dateiname zu lang)."),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(Entries(), std::set<std::string>{nearLimit.filename().string()});
}

#ifndef _WIN32
// The mode of a replaced file, and its owner and group when the process may set them (root
// may: the file of another user stays that user's).
TEST_F(DiagramFile, AReplacedFileKeepsItsModeAndOwner) {
  const struct {
    const char* name;
    fs::perms mode;
    bool otherOwner;
  } cases[] = {
      {"gruppe.svg", fs::perms(0640), false},
      {"privat.svg", fs::perms(0600), true},
      {"alle.svg", fs::perms(0666), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = directory_ / c.name;
    Write(file, "old picture");
    fs::permissions(file, c.mode);
    uid_t owner = geteuid();
    gid_t group = getegid();
    if (c.otherOwner && geteuid() == 0) {
      owner = group = 65534;  // nobody, nogroup
      ASSERT_EQ(chown(file.c_str(), owner, group), 0);
    }
    const CliRun run = RunCliOn({"diagram", "40", "20", "60", "-o", file.string()});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, static_cast<unsigned>(c.mode));
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_NE(Contents(file), "old picture");
  }
}

// A file the user may not write is refused, as the shell's ">" refuses it; root may write
// any, so the case runs as nobody when the tests run as root.
TEST_F(DiagramFile, AFileTheUserMayNotWriteIsRefused) {
  const fs::path file = directory_ / "schreibgeschuetzt.svg";
  Write(file, "protected picture");
  fs::permissions(file, fs::perms(0444));
  fs::permissions(directory_, fs::perms(0777));  // nobody may add files beside it
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const CliRun run = RunCliOn({"diagram", "40", "20", "60", "-o", file.string()});
    const bool refused =
        run.status == kExitFailure &&
        run.err.find("kann nicht geschrieben werden (keine Schreibberechtigung).") !=
            std::string::npos;
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Contents(file), "protected picture");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0444));
  EXPECT_EQ(Entries(), std::set<std::string>{"schreibgeschuetzt.svg"});
}
#endif

}  // namespace
}  // namespace xyzwsv
