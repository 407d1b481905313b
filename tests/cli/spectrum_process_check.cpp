// Hostile inputs of the spectrum command, and interruptions of batch and spectrum, on the
// real program: files of nothing but empty lines or commas cost no more memory than a
// line's worth (peak resident memory under 64 MiB for 40 MB of input), endless inputs
// (/dev/zero, /dev/urandom, standard input from /dev/zero) end within a second with their
// reason, and SIGINT while rows pour out ends the program by that signal within half a second
// with the output ending after a whole row. Runs each case as a child and reads its peak from
// wait4's resource usage.
// Usage: spectrum_process_check PROGRAM WORK_DIR. Exit status 0 when every check holds.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string g_program;
std::string g_workDir;

struct Child {
  std::string out;
  std::string err;
  int status = 0;
  long peakKib = 0;
  double seconds = 0;
};

// Runs the program with args, standard input from stdinPath; after the first afterBytes of
// its output (when >= 0) sends it `signal`. Output and messages are read to their end.
Child Run(const std::vector<std::string>& args, const std::string& stdinPath, long afterBytes = -1,
          int signal = 0) {
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(stdinPath.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    std::vector<char*> argv{const_cast<char*>(g_program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(g_program.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  Child child;
  char buffer[4096];
  bool signalled = false;
  std::chrono::steady_clock::time_point signalTime;
  for (ssize_t n; (n = read(outPipe[0], buffer, sizeof buffer)) > 0;) {
    child.out.append(buffer, static_cast<std::size_t>(n));
    if (!signalled && afterBytes >= 0 && static_cast<long>(child.out.size()) >= afterBytes) {
      kill(pid, signal);
      signalled = true;
      signalTime = std::chrono::steady_clock::now();
    }
  }
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) {
    child.err.append(buffer, static_cast<std::size_t>(n));
  }
  rusage usage{};
  wait4(pid, &child.status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  child.seconds = std::chrono::duration<double>(end - (signalled ? signalTime : start)).count();
  child.peakKib = usage.ru_maxrss;
  close(outPipe[0]);
  close(errPipe[0]);
  return child;
}

std::string WriteFile(const std::string& name, const std::function<void(std::ofstream&)>& fill) {
  const std::string path = g_workDir + "/" + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  fill(file);
  return path;
}

std::string Repeated(const std::string& line, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += line;
  return text;
}

bool Report(const char* what, bool holds, const Child& child) {
  std::cout << (holds ? "ok   " : "FAIL ") << what << ": peak " << child.peakKib << " KiB, "
            << child.seconds << " s, status " << child.status << "\n";
  if (!holds) std::cout << "  stderr: " << child.err.substr(0, 500) << "\n";
  return holds;
}

constexpr long kLimitKib = 64 * 1024;
constexpr std::size_t kHostileBytes = 40'000'000;

// Every line of out is whole and has as many commas as the header.
bool WholeRows(const std::string& out) {
  if (out.empty() || out.back() != '\n') return false;
  const std::size_t headerEnd = out.find('\n');
  long expected = 0;
  for (std::size_t i = 0; i < headerEnd; ++i) expected += out[i] == ',';
  long commas = 0;
  bool quoted = false;
  for (std::size_t i = headerEnd + 1; i < out.size(); ++i) {
    if (out[i] == '"') quoted = !quoted;
    if (out[i] == ',' && !quoted) ++commas;
    if (out[i] == '\n' && !quoted) {
      if (commas != expected) return false;
      commas = 0;
    }
  }
  return true;
}

bool HostileFilesStayFlatAndEnd() {
  bool all = true;
  const struct {
    const char* what;
    std::string line;
    const char* message;
  } files[] = {
      {"40 MB of empty lines", "\n", "Zeile 1: leer, erwartet Wellenl\u00E4nge und Werte."},
      {"40 MB of comma lines", ",\n",
       "Zeile 2: Die Wellenl\u00E4nge ist leer, erwartet eine Zahl."},
      {"40 MB of repeated rows", "400,0.5\n", "Zeile 2: Wellenl\u00E4nge 400 nm doppelt."},
  };
  for (const auto& f : files) {
    const std::string block = Repeated(f.line, 1 << 16);
    const std::string path = WriteFile("spectrum_hostile.csv", [&](std::ofstream& file) {
      for (std::size_t n = 0; n < kHostileBytes; n += block.size()) file << block;
    });
    const Child child = Run({"spectrum", path}, "/dev/null");
    std::remove(path.c_str());
    all &= Report(f.what,
                  child.peakKib < kLimitKib && child.seconds < 1 &&
                      child.err.find(f.message) != std::string::npos,
                  child);
  }
  return all;
}

bool EndlessInputsEndWithinASecond() {
  bool all = true;
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* stdinPath;
    const char* message;
  } inputs[] = {
      {"spectrum /dev/zero", {"spectrum", "/dev/zero"}, "/dev/null", "l\u00E4nger als 1 MiB."},
      {"spectrum - < /dev/zero", {"spectrum", "-"}, "/dev/zero", "l\u00E4nger als 1 MiB."},
      {"spectrum /dev/urandom", {"spectrum", "/dev/urandom"}, "/dev/null", "/dev/urandom: "},
  };
  for (const auto& input : inputs) {
    const Child child = Run(input.args, input.stdinPath);
    all &= Report(input.what,
                  child.seconds < 1 && WIFEXITED(child.status) && WEXITSTATUS(child.status) == 1 &&
                      child.err.find(input.message) != std::string::npos,
                  child);
  }
  return all;
}

bool InterruptedRunsEndAfterAWholeRow() {
  bool all = true;
  // Many spectra (CGATS, one row each) and many colours: megabytes of rows.
  const std::string spectra = WriteFile("interrupted.cgats", [](std::ofstream& file) {
    file << "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_NAME";
    for (int nm = 380; nm <= 780; nm += 10) file << " SPEC_" << nm;
    file << "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int row = 0; row < 60000; ++row) {
      file << "\"Probe, " << row << "\"";
      for (int nm = 380; nm <= 780; nm += 10) file << ' ' << (0.1 + (row % 50 + nm % 70) / 200.0);
      file << '\n';
    }
    file << "END_DATA\n";
  });
  const std::string colours = WriteFile("interrupted.csv", [](std::ofstream& file) {
    for (int row = 0; row < 400000; ++row) file << row % 97 << ',' << row % 89 << ",40\n";
  });
  const struct {
    const char* what;
    std::vector<std::string> args;
  } runs[] = {
      {"SIGINT during spectrum", {"spectrum", spectra}},
      {"SIGINT during batch", {"batch", "--threads", "2", colours}},
  };
  for (const auto& run : runs) {
    for (const long after : {1L, 100'000L, 1'000'000L}) {
      const Child child = Run(run.args, "/dev/null", after, SIGINT);
      all &= Report(run.what,
                    WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGINT &&
                        child.seconds < 0.5 && WholeRows(child.out),
                    child);
    }
  }
  std::remove(spectra.c_str());
  std::remove(colours.c_str());
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: spectrum_process_check PROGRAM WORK_DIR\n";
    return 2;
  }
  g_program = argv[1];
  g_workDir = argv[2];
  signal(SIGPIPE, SIG_IGN);
  bool all = HostileFilesStayFlatAndEnd();
  all &= EndlessInputsEndWithinASecond();
  all &= InterruptedRunsEndAfterAWholeRow();
  return all ? 0 : 1;
}
