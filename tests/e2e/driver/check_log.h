#pragma once
// The driver's record of its checks: one line per check ("ok" or "FAIL" with the context
// that explains the failure), a summary line, and the exit code of the session.

#include <string>
#include <string_view>

struct CheckLog {
  int passed = 0;
  int failed = 0;
};

// Prints a UTF-8 line on standard output, as it is.
void PrintLine(std::string_view line);
// Records one check; `detail` is printed only when it failed.
bool Check(CheckLog& log, bool ok, std::string_view name, std::string_view detail = {});
// Prints "N passed, M failed" and returns the session's exit code (0 when all passed).
int FinishChecks(const CheckLog& log);
// Text quoted for a failure message, so that blanks at either end stay visible.
std::string Quoted(std::string_view text);
