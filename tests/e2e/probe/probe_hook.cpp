/* In-process probe of the end-to-end tests.
 *
 * Some of what the window shows can only be read inside the program's own process: a font
 * handle means nothing to another process (GetObjectW fails there), and neither does the
 * state of a control's scroll bars or the class's background brush. The test driver
 * therefore hooks this DLL into the program's GUI thread (SetWindowsHookExW, WH_GETMESSAGE)
 * and posts a request message to the main window. The hook answers it while the thread
 * takes the message from its queue, writes the answer as UTF-8 lines into a shared memory
 * block and signals an event. The request itself then goes on to the window, which ignores
 * it like any other message that is no command. The probe only reads; it changes nothing.
 */
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/e2e/probe/probe_protocol.h"

namespace {

std::string Utf8(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string result(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
  result.resize(static_cast<size_t>(bytes - 1));
  return result;
}

void AppendFormat(std::string& out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
}

BOOL CALLBACK DescribeFont(HWND control, LPARAM context) {
  std::string& out = *reinterpret_cast<std::string*>(context);
  const int id = GetDlgCtrlID(control);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW face{};
  if (font == nullptr || GetObjectW(font, sizeof face, &face) != sizeof face) {
    AppendFormat(out, "font %d none\n", id);
    return TRUE;
  }
  AppendFormat(out, "font %d %p %ld %ld %ld %ld %ld %d %d %d %d %d %d %d %d ", id,
               static_cast<void*>(font), face.lfHeight, face.lfWidth, face.lfEscapement,
               face.lfOrientation, face.lfWeight, face.lfItalic, face.lfUnderline, face.lfStrikeOut,
               face.lfCharSet, face.lfOutPrecision, face.lfClipPrecision, face.lfQuality,
               face.lfPitchAndFamily);
  out += Utf8(face.lfFaceName);
  out += '\n';
  return TRUE;
}

bool ScrollBarShown(HWND control, LONG which) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  if (!GetScrollBarInfo(control, which, &info)) return false;
  return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
}

std::string Answer(HWND window, WPARAM request, LPARAM argument) {
  std::string out;
  switch (request) {
    case kProbeFonts:
      EnumChildWindows(window, DescribeFont, reinterpret_cast<LPARAM>(&out));
      break;
    case kProbeScrollBars: {
      HWND control = GetDlgItem(window, static_cast<int>(argument));
      AppendFormat(out, "vscroll %d\nhscroll %d\n", ScrollBarShown(control, OBJID_VSCROLL),
                   ScrollBarShown(control, OBJID_HSCROLL));
      break;
    }
    case kProbeWindowClass: {
      const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
      const auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(window, GCLP_HCURSOR));
      AppendFormat(out, "brush %lld\nicon %d\narrow %d\n",
                   static_cast<long long>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)),
                   icon != nullptr, cursor == LoadCursorW(nullptr, IDC_ARROW));
      break;
    }
    case kProbeLocale: {
      wchar_t name[LOCALE_NAME_MAX_LENGTH] = L"";
      wchar_t decimal[16] = L"";
      GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
      GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 16);
      out += "locale " + Utf8(name) + "\ndecimal " + Utf8(decimal) + "\n";
      break;
    }
    case kProbeRowWidth: {
      // The row's text drawn in the list's font, against the width the list shows.
      HWND list = GetDlgItem(window, 9);
      const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, argument, 0);
      std::wstring row(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
      SendMessageW(list, LB_GETTEXT, argument, reinterpret_cast<LPARAM>(row.data()));
      HDC context = GetDC(list);
      HGDIOBJ previous =
          SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
      SIZE size{};
      GetTextExtentPoint32W(context, row.c_str(), static_cast<int>(row.size() - 1), &size);
      SelectObject(context, previous);
      ReleaseDC(list, context);
      RECT client{};
      GetClientRect(list, &client);
      AppendFormat(out, "width %ld\nclient %ld\n", size.cx, client.right);
      break;
    }
    default:
      out = "unknown request\n";
      break;
  }
  return out;
}

void Reply(const std::string& text) {
  const DWORD process = GetCurrentProcessId();
  HANDLE block = OpenFileMappingW(FILE_MAP_WRITE, FALSE, ProbeBlockName(process).c_str());
  if (block == nullptr) return;
  if (void* view = MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, kProbeBlockSize)) {
    const size_t length = text.size() < kProbeBlockSize - 1 ? text.size() : kProbeBlockSize - 1;
    memcpy(view, text.data(), length);
    static_cast<char*>(view)[length] = '\0';
    UnmapViewOfFile(view);
  }
  CloseHandle(block);
  if (HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, ProbeDoneName(process).c_str())) {
    SetEvent(done);
    CloseHandle(done);
  }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeGetMessageHook(int code, WPARAM removal, LPARAM message) {
  const auto* taken = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && removal == PM_REMOVE &&
      taken->message == RegisterWindowMessageW(kProbeRequestMessage)) {
    Reply(Answer(taken->hwnd, taken->wParam, taken->lParam));
  }
  return CallNextHookEx(nullptr, code, removal, message);
}
