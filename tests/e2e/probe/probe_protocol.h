#pragma once
// What the test driver and the in-process probe agree on: the request message, the
// request kinds and the names of the shared block and the event, per program process.

#include <windows.h>

#include <string>

constexpr wchar_t kProbeRequestMessage[] = L"xyzwsv-e2e-probe-request";
constexpr size_t kProbeBlockSize = 1 << 16;

enum ProbeRequest : WPARAM {
  kProbeFonts = 1,        // "font <id> <handle> <LOGFONTW fields...> <face>" per control
  kProbeScrollBars = 2,   // argument: control number; "vscroll 0|1", "hscroll 0|1"
  kProbeWindowClass = 3,  // "brush <value>", "icon 0|1", "arrow 0|1"
  kProbeLocale = 4,       // "locale <name>", "decimal <separator>"
  kProbeRowWidth = 5,     // argument: list row; "width <pixels>", "client <list client width>"
};

inline std::wstring ProbeBlockName(DWORD process) {
  return L"Local\\xyzwsv-e2e-probe-block-" + std::to_wstring(process);
}
inline std::wstring ProbeDoneName(DWORD process) {
  return L"Local\\xyzwsv-e2e-probe-done-" + std::to_wstring(process);
}
