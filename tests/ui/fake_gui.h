#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ui/gui_platform.h"

namespace xyzwsv::testing {

// One event the stand-in hands out, optionally after the user edited a control's text.
struct ScriptedEvent {
  GuiEvent event;
  int editedControl = -1;
  std::string editedText;
};

// A recording stand-in for the desktop GUI. Every operation is logged as one line of text
// ("createField 1 (40,10) 130x36 55.0609"); controls keep their texts, the list its rows.
// Events come from `script`; when it runs out the window is closed.
struct FakeGui {
  bool windowOpens = true;
  bool fontAvailable[3] = {true, true, true};
  std::deque<ScriptedEvent> script;

  std::vector<std::string> calls;
  std::map<int, std::string> texts;
  std::map<int, std::string> marks;  // each field's mark, empty when it has none
  bool loaded[3] = {false, false, false};
  std::vector<std::string> rows;
  int listControl = -1;
};

GuiPlatform FakePlatform(FakeGui& fake, int dpiX = 96, int dpiY = 96);

}  // namespace xyzwsv::testing
