#pragma once

#include <string>
#include <string_view>

#include "ui/geometry.h"

namespace xyzwsv {

// What the event wait reports: a close request of the window, an event of a control (its
// number as source), a shortcut key (its item number as source), or anything else.
enum class EventKind { Close, Control, Shortcut, Other };

struct GuiEvent {
  EventKind kind = EventKind::Other;
  int source = 0;
};

// Modifier flags of a shortcut key.
inline constexpr int kModifierNone = 0;
inline constexpr int kModifierShift = 1;
inline constexpr int kModifierControl = 2;
inline constexpr int kModifierAlt = 4;

// The operations the main window needs from the desktop GUI, as a plain record of callbacks
// over an opaque context: the Win32 layer fills it for the real program, the tests with a
// recording stand-in. Geometry arrives in pixels (already scaled by dpiX and dpiY); texts
// are UTF-8. Controls are addressed by their numbers, fonts by their slots. An operation on
// a control or slot that does not exist does nothing.
struct GuiPlatform {
  void* context = nullptr;
  // The screen's resolution in dots per inch, read once at start-up.
  int dpiX = kLayoutDpi;
  int dpiY = kLayoutDpi;

  // The top-level window with a client area of the given size; false when it did not open.
  bool (*openWindow)(void* context, std::string_view title, int clientWidth,
                     int clientHeight) = nullptr;
  void (*createLabel)(void* context, int control, Rect rect, std::string_view text) = nullptr;
  void (*createField)(void* context, int control, Rect rect, std::string_view text) = nullptr;
  void (*createButton)(void* context, int control, Rect rect, std::string_view caption,
                       bool isDefault) = nullptr;
  void (*createList)(void* context, int control, Rect rect) = nullptr;
  // A new last row of a list, neither scrolling it nor changing its selection.
  void (*appendRow)(void* context, int control, std::string_view text) = nullptr;
  void (*clearRows)(void* context, int control) = nullptr;
  // The whole current text of a control.
  std::string (*readText)(void* context, int control) = nullptr;
  // Shows `note` as a mark on a field (a balloon pointing at it), replacing its earlier one;
  // an empty note takes the mark away.
  void (*markField)(void* context, int control, std::string_view note) = nullptr;
  // A font by face, size in points (at the display's vertical DPI) and weight, kept in
  // `slot` until shutdown.
  void (*loadFont)(void* context, int slot, std::string_view face, int points, bool bold) = nullptr;
  bool (*fontLoaded)(void* context, int slot) = nullptr;
  void (*setFont)(void* context, int control, int slot) = nullptr;
  void (*addShortcut)(void* context, int key, int modifiers, int item) = nullptr;
  // Blocks until the next event.
  GuiEvent (*waitForEvent)(void* context) = nullptr;
  // Releases window, fonts and platform and ends the process with exit code 0 (the real
  // platform does not return from it).
  void (*shutDown)(void* context) = nullptr;
};

}  // namespace xyzwsv
