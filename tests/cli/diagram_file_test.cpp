// diagram -o: the file appears whole or not at all; "-o -" means standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cli/file_output.h"
#include "cli_run.h"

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

}  // namespace
}  // namespace xyzwsv
