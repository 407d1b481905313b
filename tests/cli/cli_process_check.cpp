// The command line as a process under hostile conditions, each a case of the table below:
// threads that cannot be started (an address-space limit), lines just under 1 MiB with 256
// threads, an output that fails while the input never ends (a full device, a closed
// standard output, a reader that has gone while SIGPIPE is ignored), and a slow producer
// whose rows must come out while it still writes; and signals during `diagram -o`. Runs the
// real program as a child.
// Usage: cli_process_check PROGRAM WORK_DIR [CASE]. Exit status 0 when every case (or the
// one numbered CASE, from 1) holds.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string g_program;
std::string g_workDir;
// False for a program built with AddressSanitizer: its shadow memory reserves terabytes of
// address space, so no run of it fits under a limit of the address space at all.
bool g_addressLimits = true;

struct Child {
  pid_t pid = -1;
  int in = -1;   // write end of the child's standard input, when a pipe
  int out = -1;  // read end of the child's standard output, when a pipe
  int err = -1;  // read end of the child's standard error
};

// How the child's standard streams and limits are set up before exec.
struct Setup {
  std::string inputFile;  // empty: a pipe from us
  enum { kPipe, kFull, kClosed, kGoneReader } output = kPipe;
  rlim_t addressSpace = RLIM_INFINITY;
};

Child Start(const std::vector<std::string>& args, const Setup& setup) {
  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2];
  if (setup.inputFile.empty() && pipe(inPipe) != 0) std::perror("pipe");
  if ((setup.output == Setup::kPipe || setup.output == Setup::kGoneReader) && pipe(outPipe) != 0) {
    std::perror("pipe");
  }
  if (pipe(errPipe) != 0) std::perror("pipe");
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    if (setup.inputFile.empty()) {
      dup2(inPipe[0], 0);
    } else {
      dup2(open(setup.inputFile.c_str(), O_RDONLY), 0);
    }
    switch (setup.output) {
      case Setup::kPipe:
        dup2(outPipe[1], 1);
        break;
      case Setup::kGoneReader:
        dup2(outPipe[1], 1);
        close(outPipe[0]);
        signal(SIGPIPE, SIG_IGN);  // kept across exec: writes fail with EPIPE instead
        break;
      case Setup::kFull:
        dup2(open("/dev/full", O_WRONLY), 1);
        break;
      case Setup::kClosed:
        close(1);
        break;
    }
    dup2(errPipe[1], 2);
    for (int fd = 3; fd < 64; ++fd) close(fd);
    if (setup.addressSpace != RLIM_INFINITY) {
      const rlimit stack{8 << 20, 8 << 20};
      setrlimit(RLIMIT_STACK, &stack);
      const rlimit space{setup.addressSpace, setup.addressSpace};
      setrlimit(RLIMIT_AS, &space);
    }
    std::vector<char*> argv{const_cast<char*>(g_program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (setup.inputFile.empty()) {
    close(inPipe[0]);
    child.in = inPipe[1];
  }
  if (outPipe[1] >= 0) {
    close(outPipe[1]);
    if (setup.output == Setup::kGoneReader) {
      close(outPipe[0]);
    } else {
      child.out = outPipe[0];
    }
  }
  close(errPipe[1]);
  child.err = errPipe[0];
  return child;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

int Wait(const Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome RunOnFile(const std::vector<std::string>& args, const std::string& file,
                  rlim_t addressSpace = RLIM_INFINITY) {
  Setup setup;
  setup.inputFile = file;
  setup.addressSpace = addressSpace;
  const Child child = Start(args, setup);
  Outcome outcome;
  outcome.out = ReadAll(child.out);  // the messages are few: the pipe of err holds them
  outcome.err = ReadAll(child.err);
  outcome.status = Wait(child);
  return outcome;
}

std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = g_workDir + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  return path;
}

int CountLines(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

bool Expect(bool holds, const std::string& what, const std::string& detail = "") {
  if (!holds) {
    std::cout << "  FAILED: " << what << "\n" << detail.substr(0, 2000) << std::endl;
  }
  return holds;
}

// A thread that cannot be started is no failure: the run goes on with those that did (or
// on its own thread), says so once, and writes what one thread writes.
bool ThreadsThatCannotStart() {
  if (!g_addressLimits) {
    std::cout << "  (left out: the program cannot run under an address-space limit)\n";
    return true;
  }
  std::string input;
  for (int i = 0; i < 3000; ++i)
    input += std::to_string(i % 97) + ",20," + std::to_string(i % 61) + "\n";
  const std::string file = WriteFile("process_check_threads.csv", input);
  const Outcome reference = RunOnFile({"batch", "--threads", "1"}, file);
  bool holds = Expect(reference.status == 0, "the reference run succeeds", reference.err);
  for (const rlim_t space : {rlim_t{2000000000}, rlim_t{300000000}}) {
    const Outcome limited = RunOnFile({"batch", "--threads", "256"}, file, space);
    const std::string limit = "address space " + std::to_string(space);
    holds &= Expect(limited.status == 0, limit + ": exit status 0",
                    "status " + std::to_string(limited.status) + "\n" + limited.err);
    holds &= Expect(limited.out == reference.out, limit + ": the rows of one thread");
    holds &= Expect(
        CountLines(limited.err) == 1 &&
            limited.err.find(" von 256 Threads lie\u00DFen sich starten") != std::string::npos,
        limit + ": one message about the threads", limited.err);
  }
  std::remove(file.c_str());
  return holds;
}

// Lines just under 1 MiB with 256 threads: every row comes out (what is in flight is bounded
// in bytes, so the address space of the reproduction suffices).
bool LongLinesWithManyThreads() {
  std::string line = "40,20,60";
  line.resize((1 << 20) - 1, ' ');
  std::string input;
  for (int i = 0; i < 200; ++i) input += line + "\n";
  const std::string file = WriteFile("process_check_long_lines.csv", input);
  input.clear();
  const Outcome run = RunOnFile({"batch", "--threads", "256"}, file,
                                g_addressLimits ? rlim_t{2000000000} : RLIM_INFINITY);
  std::remove(file.c_str());
  bool holds = Expect(run.status == 0, "exit status 0",
                      "status " + std::to_string(run.status) + "\n" + run.err.substr(0, 500));
  holds &= Expect(CountLines(run.out) == 201, "a header and 200 rows");
  return holds;
}

// Feeds an endless input (the same line over and over) into fd until writing fails.
pid_t StartEndlessProducer(int fd) {
  const pid_t producer = fork();
  if (producer == 0) {
    signal(SIGPIPE, SIG_IGN);
    std::string block;
    // Malformed lines among them: their messages too end with the failure.
    for (int i = 0; i < 4096; ++i) block += i % 512 == 0 ? "1,2\n" : "55.0609,84.1342,8.3757\n";
    while (write(fd, block.data(), block.size()) > 0) {
    }
    _exit(0);
  }
  close(fd);
  return producer;
}

// An output that fails ends the run at once, with one message and status 1, while its input
// never ends (a run that went on reading would never finish).
bool OutputFailureStopsTheRun() {
  bool holds = true;
  const struct {
    const char* what;
    decltype(Setup::output) output;
  } outputs[] = {{"a full device", Setup::kFull},
                 {"a closed standard output", Setup::kClosed},
                 {"a reader that has gone, SIGPIPE ignored", Setup::kGoneReader}};
  for (const auto& o : outputs) {
    for (const char* threads : {"1", "4"}) {
      const std::string what = std::string(o.what) + ", " + threads + " thread(s)";
      Setup setup;
      setup.output = o.output;
      const Child child = Start({"batch", "--threads", threads, "-"}, setup);
      const pid_t producer = StartEndlessProducer(child.in);
      const std::string err = ReadAll(child.err);
      const int status = Wait(child);
      waitpid(producer, nullptr, 0);
      holds &= Expect(status == 1, what + ": exit status 1", "status " + std::to_string(status));
      holds &= Expect(err ==
                          "xyzwsv-cli batch: Die Ausgabe konnte nicht geschrieben werden; "
                          "abgebrochen.\n",
                      what + ": one clear message", err);
    }
  }
  return holds;
}

// Waits (up to a minute: a hang, not a speed, is what fails here) until `rows` more lines
// have arrived on fd.
bool AwaitLines(int fd, int lines, std::string& received) {
  int seen = 0;
  while (seen < lines) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 60000) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    received.append(buffer, n);
    seen += CountLines(std::string(buffer, n));
  }
  return true;
}

// A slow producer: each line's row comes out while the producer still holds its input open,
// before it writes the next line.
bool RowsComeOutWhileTheProducerIsSlow() {
  bool holds = true;
  for (const char* threads : {"1", "16"}) {
    const std::string what = std::string(threads) + " thread(s)";
    const Child child = Start({"batch", "--threads", threads}, Setup{});
    std::string received;
    for (int i = 0; i < 3 && holds; ++i) {
      const std::string line = "40,20,60\n";
      if (write(child.in, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
      holds &=
          Expect(AwaitLines(child.out, i == 0 ? 2 : 1, received),
                 what + ": row " + std::to_string(i + 1) + " while the input stays open", received);
    }
    close(child.in);
    received += ReadAll(child.out);
    ReadAll(child.err);
    holds &= Expect(Wait(child) == 0, what + ": exit status 0");
    holds &= Expect(CountLines(received) == 4, what + ": a header and three rows", received);
  }
  return holds;
}

// SIGTERM, SIGINT or SIGHUP at any moment of `diagram -o` leaves no temporary file beside
// the target: the signals fall at times spread over the program's whole life.
bool SignalsLeaveNoTemporaryFile() {
  const std::string directory = g_workDir + "/process_check_signals";
  const std::string target = directory + "/bild.svg";
  std::string command = "rm -rf '" + directory + "' && mkdir '" + directory + "'";
  if (std::system(command.c_str()) != 0) return Expect(false, "a fresh directory");
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int i = 0; i < 300; ++i) {
    Setup setup;
    setup.inputFile = "/dev/null";
    setup.output = Setup::kFull;
    const Child child = Start({"diagram", "40", "20", "60", "-o", target}, setup);
    usleep(static_cast<useconds_t>((i * 37) % 4000));
    kill(child.pid, signals[i % 3]);
    ReadAll(child.err);
    Wait(child);
  }
  command = "ls -A '" + directory + "' | grep -v '^bild.svg$' > '" + directory + ".left'";
  const int status = std::system(command.c_str());
  std::ifstream leftFile(directory + ".left");
  const std::string left((std::istreambuf_iterator<char>(leftFile)),
                         std::istreambuf_iterator<char>());
  command = "rm -rf '" + directory + "' '" + directory + ".left'";
  [[maybe_unused]] const int removed = std::system(command.c_str());
  return Expect(status != -1 && left.empty(), "nothing but the picture beside it", left);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: cli_process_check PROGRAM WORK_DIR [CASE]\n";
    return 2;
  }
  g_program = argv[1];
  g_workDir = argv[2];
  g_addressLimits = std::getenv("XYZWSV_NO_ADDRESS_LIMIT") == nullptr;
  signal(SIGPIPE, SIG_IGN);
  const struct {
    const char* name;
    std::function<bool()> check;
  } cases[] = {
      {"threads that cannot start", ThreadsThatCannotStart},
      {"lines just under 1 MiB with 256 threads", LongLinesWithManyThreads},
      {"an output that fails stops the run", OutputFailureStopsTheRun},
      {"rows come out while the producer is slow", RowsComeOutWhileTheProducerIsSlow},
      {"signals during diagram -o leave no temporary file", SignalsLeaveNoTemporaryFile},
  };
  const int only = argc == 4 ? std::atoi(argv[3]) : 0;
  bool all = true;
  int number = 0;
  for (const auto& c : cases) {
    if (++number != only && only != 0) continue;
    std::cout << c.name << std::endl;
    all &= c.check();
  }
  std::cout << (all ? "all cases hold\n" : "some cases failed\n");
  return all ? 0 : 1;
}
