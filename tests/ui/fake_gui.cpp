/*
 * Builds a GuiPlatform whose operations act on a FakeGui in memory instead of on a real desktop.
 * The lambdas capture nothing: each gets the FakeGui back from the context pointer, writes its
 * call to the log first and then updates or reads the recorded state. Waiting for an event takes
 * the next scripted one and applies its edit, so a later text read returns what the user would
 * have typed.
 */
#include "tests/ui/fake_gui.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace xyzwsv::testing {

static FakeGui& Fake(void* context) {
  return *static_cast<FakeGui*>(context);
}

static std::string Text(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

static std::string N(int value) {
  return std::to_string(value);
}

static std::string Describe(Rect r) {
  return Text({"(", N(r.x), ",", N(r.y), ") ", N(r.width), "x", N(r.height)});
}

// One logged call: its words joined by blanks.
static void Log(void* context, std::initializer_list<std::string_view> words) {
  std::string call;
  for (std::string_view word : words) {
    // The blank goes in only once the line has text, so an empty last word still leaves a trailing
    // one: clearing a mark on control 3 logs "markField 3 ".
    if (!call.empty()) call += ' ';
    call.append(word);
  }
  Fake(context).calls.push_back(std::move(call));
}

// Looks the control up with count, because operator[] would add an entry for it.
static bool Exists(FakeGui& fake, int control) {
  return fake.texts.count(control) != 0;
}

// The result holds a pointer to `fake`, which must outlive it.
GuiPlatform FakePlatform(FakeGui& fake, int dpiX, int dpiY) {
  GuiPlatform gui;
  gui.context = &fake;
  gui.dpiX = dpiX;
  gui.dpiY = dpiY;
  gui.openWindow = [](void* c, std::string_view title, int width, int height) {
    Log(c, {"openWindow", title, Text({N(width), "x", N(height)})});
    return Fake(c).windowOpens;
  };
  gui.createLabel = [](void* c, int control, Rect rect, std::string_view text) {
    Log(c, {"createLabel", N(control), Describe(rect), text});
    Fake(c).texts[control] = std::string(text);
  };
  gui.createField = [](void* c, int control, Rect rect, std::string_view text) {
    Log(c, {"createField", N(control), Describe(rect), text});
    Fake(c).texts[control] = std::string(text);
  };
  gui.createButton = [](void* c, int control, Rect rect, std::string_view caption, bool isDefault) {
    if (isDefault) {
      Log(c, {"createButton", N(control), Describe(rect), caption, "default"});
    } else {
      Log(c, {"createButton", N(control), Describe(rect), caption});
    }
    Fake(c).texts[control] = std::string(caption);
  };
  gui.createList = [](void* c, int control, Rect rect) {
    Log(c, {"createList", N(control), Describe(rect)});
    Fake(c).texts[control] = "";
    Fake(c).listControl = control;
  };
  gui.appendRow = [](void* c, int control, std::string_view text) {
    Log(c, {"appendRow", N(control), text});
    // Rows for a control other than the most recently created list are logged but not kept.
    if (control == Fake(c).listControl) Fake(c).rows.emplace_back(text);
  };
  gui.clearRows = [](void* c, int control) {
    Log(c, {"clearRows", N(control)});
    if (control == Fake(c).listControl) Fake(c).rows.clear();
  };
  gui.readText = [](void* c, int control) {
    Log(c, {"readText", N(control)});
    return Exists(Fake(c), control) ? Fake(c).texts[control] : std::string();
  };
  gui.markField = [](void* c, int control, std::string_view note) {
    Log(c, {"markField", N(control), note});
    Fake(c).marks[control] = std::string(note);
  };
  gui.loadFont = [](void* c, int slot, std::string_view face, int points, bool bold) {
    Log(c, {"loadFont", N(slot), face, N(points), bold ? "bold" : "normal"});
    // The slot indexes arrays of three unchecked, so it must be 0 to 2. A font set as unavailable
    // stays unloaded here, which fontLoaded then reports.
    Fake(c).loaded[slot] = Fake(c).fontAvailable[slot];
  };
  gui.fontLoaded = [](void* c, int slot) {
    Log(c, {"fontLoaded", N(slot)});
    return Fake(c).loaded[slot];
  };
  gui.setFont = [](void* c, int control, int slot) { Log(c, {"setFont", N(control), N(slot)}); };
  gui.addShortcut = [](void* c, int key, int modifiers, int item) {
    Log(c, {"addShortcut", N(key), N(modifiers), N(item)});
  };
  gui.waitForEvent = [](void* c) {
    Log(c, {"waitForEvent"});
    FakeGui& fake = Fake(c);
    // Closing on an empty script ends a loop that runs until Close, and keeps front() off an empty
    // deque.
    if (fake.script.empty()) return GuiEvent{EventKind::Close, 0};
    // Copied, since pop_front destroys the element.
    ScriptedEvent next = fake.script.front();
    fake.script.pop_front();
    // The edit lands before the event is returned, so its handler already reads the new text; -1
    // means no edit.
    if (next.editedControl >= 0) fake.texts[next.editedControl] = next.editedText;
    return next.event;
  };
  gui.shutDown = [](void* c) { Log(c, {"shutDown"}); };
  return gui;
}

}  // namespace xyzwsv::testing
