// The batch command's memory stays flat however long a line is: a 30 MB line between two
// good lines gives three rows (ok 1, 0, 1) while the program's peak resident memory stays
// under 64 MiB. Runs the real program as a child (its standard input a generated file, its
// output through a pipe) and reads the child's peak from wait4's resource usage.
// Usage: batch_memory_check PROGRAM WORK_DIR. Exit status 0 when the check holds.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kLimitKib = 64 * 1024;
constexpr std::size_t kLongLineBytes = 30'000'000;

bool WriteInput(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "55.0609,84.1342,8.3757\n";
  const std::string block(1 << 16, '7');
  for (std::size_t written = 0; written < kLongLineBytes; written += block.size()) file << block;
  file << "\n40,20,60\n";
  return static_cast<bool>(file);
}

// The ok column (the fourth) of every row below the header.
std::vector<std::string> OkColumn(const std::string& csv) {
  std::vector<std::string> ok;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    int commas = 0;
    std::size_t at = 0;
    while (commas < 3 && at < line.size()) commas += line[at++] == ',';
    ok.push_back(commas == 3 ? line.substr(at, 1) : "?");
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: batch_memory_check PROGRAM WORK_DIR\n";
    return 2;
  }
  const std::string input = std::string(argv[2]) + "/batch_memory_check_input.csv";
  if (!WriteInput(input)) {
    std::cerr << "cannot write " << input << "\n";
    return 1;
  }
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 1;
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    execl(argv[1], argv[1], "batch", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  std::remove(input.c_str());

  const std::vector<std::string> ok = OkColumn(out);
  const bool rowsRight = ok == std::vector<std::string>{"1", "0", "1"} &&
                         out.find(",Zeile 2: l\u00E4nger als 1 MiB.\n") != std::string::npos;
  const bool memoryFlat = usage.ru_maxrss < kLimitKib;  // ru_maxrss counts KiB on Linux
  std::cout << "exit status " << WEXITSTATUS(status) << ", peak resident memory " << usage.ru_maxrss
            << " KiB (limit " << kLimitKib << " KiB)\n";
  if (!rowsRight) std::cout << "rows wrong:\n" << out.substr(0, 2000) << "\n";
  return rowsRight && memoryFlat && WIFEXITED(status) && WEXITSTATUS(status) == 1 ? 0 : 1;
}
