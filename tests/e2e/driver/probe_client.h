#pragma once
// The driver's side of the in-process probe (tests/e2e/probe): hooks the probe DLL into the
// program's GUI thread and asks it what only that process can see.

#include <windows.h>

#include <string>

#include "tests/e2e/driver/program_window.h"
#include "tests/e2e/probe/probe_protocol.h"

struct ProbeClient {
  HWND window = nullptr;
  HHOOK hook = nullptr;
  HANDLE block = nullptr;
  HANDLE done = nullptr;
};

// Loads the probe DLL that lies beside the driver and hooks it into the program's thread.
bool AttachProbe(ProbeClient& probe, const ProgramWindow& program);
// The probe's answer (UTF-8 lines), or an empty text when it did not answer in time.
std::string AskProbe(ProbeClient& probe, ProbeRequest request, LPARAM argument = 0);
void DetachProbe(ProbeClient& probe);
// The value after "<key> " on the answer's line that begins with it, or "" when absent.
std::string ProbeValue(const std::string& answer, const std::string& key);
