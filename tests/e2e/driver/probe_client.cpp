/*
 * Lets the driver question the program from inside its own GUI thread. AttachProbe installs a
 * message hook and creates the shared block and event; AskProbe posts a request, waits for the
 * event and reads the answer as text from the block. DetachProbe releases the hook and both
 * handles.
 */
#include "tests/e2e/driver/probe_client.h"

#include <sstream>

bool AttachProbe(ProbeClient& probe, const ProgramWindow& program) {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dll = path;
  dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"xyzwsv_e2e_probe.dll";
  HMODULE module = LoadLibraryW(dll.c_str());
  if (module == nullptr) return false;
  auto procedure = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(module, "ProbeGetMessageHook")));
  if (procedure == nullptr) return false;
  probe.window = program.window;
  probe.block = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                   kProbeBlockSize, ProbeBlockName(program.process).c_str());
  probe.done = CreateEventW(nullptr, FALSE, FALSE, ProbeDoneName(program.process).c_str());
  probe.hook = SetWindowsHookExW(WH_GETMESSAGE, procedure, module, program.thread);
  return probe.block != nullptr && probe.done != nullptr && probe.hook != nullptr;
}

std::string AskProbe(ProbeClient& probe, ProbeRequest request, LPARAM argument) {
  if (probe.hook == nullptr) return {};
  // Clears a signal left by an answer that came after an earlier request had timed out, which
  // would otherwise end this wait too soon.
  ResetEvent(probe.done);
  PostMessageW(probe.window, RegisterWindowMessageW(kProbeRequestMessage), request, argument);
  if (WaitForSingleObject(probe.done, 10000) != WAIT_OBJECT_0) return {};
  const void* view = MapViewOfFile(probe.block, FILE_MAP_READ, 0, 0, kProbeBlockSize);
  if (view == nullptr) return {};
  std::string answer(static_cast<const char*>(view));
  UnmapViewOfFile(view);
  return answer;
}

void DetachProbe(ProbeClient& probe) {
  if (probe.hook != nullptr) UnhookWindowsHookEx(probe.hook);
  if (probe.block != nullptr) CloseHandle(probe.block);
  if (probe.done != nullptr) CloseHandle(probe.done);
  // Empty handles make a second detach do nothing and AskProbe return an empty text.
  probe = ProbeClient{};
}

std::string ProbeValue(const std::string& answer, const std::string& key) {
  std::istringstream lines(answer);
  std::string line;
  while (std::getline(lines, line)) {
    // The space is part of the match, so the key "top" does not match a line starting with
    // "topmost ".
    if (line.compare(0, key.size() + 1, key + " ") == 0) return line.substr(key.size() + 1);
  }
  return {};
}
