/*
 * Prints each check as it is recorded, counts it in the caller's CheckLog, and turns the counts
 * into the exit code at the end.
 */
#include "tests/e2e/driver/check_log.h"

#include <cstdio>

void PrintLine(std::string_view line) {
  // Writes by length, since a string_view need not end in a null character.
  fwrite(line.data(), 1, line.size(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
}

bool Check(CheckLog& log, bool ok, std::string_view name, std::string_view detail) {
  if (ok) {
    ++log.passed;
    PrintLine("ok   " + std::string(name));
  } else {
    ++log.failed;
    PrintLine("FAIL " + std::string(name));
    if (!detail.empty()) PrintLine("     " + std::string(detail));
  }
  return ok;
}

int FinishChecks(const CheckLog& log) {
  PrintLine(std::to_string(log.passed) + " passed, " + std::to_string(log.failed) + " failed");
  return log.failed == 0 ? 0 : 1;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}
