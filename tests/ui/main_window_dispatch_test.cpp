// The event loop against the recording stand-in: which events run which command, fields
// read at the moment the command runs, everything else ignored, close ends the loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/characterisation_report.h"
#include "reports/reference_tests.h"
#include "tests/ui/fake_gui.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"

namespace xyzwsv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using xyzwsv::testing::FakeGui;
using xyzwsv::testing::FakePlatform;
using xyzwsv::testing::ScriptedEvent;

constexpr size_t kIntroLineCount = 4;

GuiEvent Control(int number) {
  return GuiEvent{EventKind::Control, number};
}
GuiEvent Shortcut(int item) {
  return GuiEvent{EventKind::Shortcut, item};
}

std::vector<std::string> Characterisation(std::string_view x, std::string_view y,
                                          std::string_view z) {
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  ShowCharacterisation(output, x, y, z);
  return lines.lines;
}

std::vector<std::string> ReferenceTests() {
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  RunReferenceTests(output);
  return lines.lines;
}

// Runs start-up and the loop over `script`, then returns the rows after the four
// introductory lines (which must be there unchanged).
std::vector<std::string> RowsAfterIntro(FakeGui& fake) {
  GuiPlatform gui = FakePlatform(fake);
  RunMainWindow(gui);
  EXPECT_GE(fake.rows.size(), kIntroLineCount);
  if (fake.rows.size() < kIntroLineCount) return {};
  return std::vector<std::string>(fake.rows.begin() + kIntroLineCount, fake.rows.end());
}

// Return (item 100) and "Berechnen" (control 6) read all three fields when they run, in the
// order X, Y, Z: an edit made before the event counts.
TEST(DispatchEvent, ReturnAndComputeCharacteriseTheFieldsAsTheyAreThen) {
  struct Case {
    const char* what;
    GuiEvent event;
  };
  for (const Case& c :
       {Case{"Return", Shortcut(kShortcutEnter)}, Case{"Berechnen", Control(ButtonCompute)}}) {
    FakeGui fake;
    fake.script = {ScriptedEvent{c.event, -1, ""}, ScriptedEvent{c.event, FieldY, " 50,5 "}};
    const std::vector<std::string> rows = RowsAfterIntro(fake);

    std::vector<std::string> expected = Characterisation("55.0609", "84.1342", "8.3757");
    const std::vector<std::string> second = Characterisation("55.0609", " 50,5 ", "8.3757");
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_THAT(rows, ElementsAreArray(expected)) << c.what;

    std::vector<std::string> reads;
    for (const std::string& call : fake.calls) {
      if (call.rfind("readText", 0) == 0) reads.push_back(call);
    }
    EXPECT_THAT(reads, ElementsAre("readText 1", "readText 3", "readText 5", "readText 1",
                                   "readText 3", "readText 5"))
        << c.what;
  }
}

// A field whose text is not wholly a number is computed as it reads (the block is the one
// the command always wrote) and marked with what was read; once it reads whole, the mark
// goes. Fields that read whole get no mark.
TEST(DispatchEvent, ComputeMarksAFieldReadOnlyInPart) {
  FakeGui fake;
  fake.script = {ScriptedEvent{Control(ButtonCompute), FieldX, "3o"},
                 ScriptedEvent{Shortcut(kShortcutEnter), FieldZ, " 8,5 kg"},
                 ScriptedEvent{Control(ButtonCompute), FieldX, " 3,0 "}};
  const std::vector<std::string> rows = RowsAfterIntro(fake);
  std::vector<std::string> expected;
  for (const auto& texts : {std::vector<std::string>{"3o", "84.1342", "8.3757"},
                            std::vector<std::string>{"3o", "84.1342", " 8,5 kg"},
                            std::vector<std::string>{" 3,0 ", "84.1342", " 8,5 kg"}}) {
    const std::vector<std::string> block = Characterisation(texts[0], texts[1], texts[2]);
    expected.insert(expected.end(), block.begin(), block.end());
  }
  EXPECT_THAT(rows, ElementsAreArray(expected));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "X=3.0000  Y=84.1342  Z=8.3757");

  std::vector<std::string> marks;
  for (const std::string& call : fake.calls) {
    if (call.rfind("markField", 0) == 0) marks.push_back(call);
  }
  EXPECT_THAT(marks, ElementsAre("markField 1 „3o“ gelesen als 3", "markField 3 ", "markField 5 ",
                                 "markField 1 „3o“ gelesen als 3", "markField 3 ",
                                 "markField 5 „ 8,5 kg“ gelesen als 8.5", "markField 1 ",
                                 "markField 3 ", "markField 5 „ 8,5 kg“ gelesen als 8.5"));
}

TEST(DispatchEvent, TestsButtonRunsTheReferenceTests) {
  FakeGui fake;
  fake.script = {ScriptedEvent{Control(ButtonTests), -1, ""}};
  EXPECT_THAT(RowsAfterIntro(fake), ElementsAreArray(ReferenceTests()));
}

// "Leeren" removes every row, the introductory lines too; later output starts afresh.
TEST(DispatchEvent, ClearButtonRemovesEveryRow) {
  FakeGui fake;
  fake.script = {ScriptedEvent{Shortcut(kShortcutEnter), -1, ""},
                 ScriptedEvent{Control(ButtonClear), -1, ""},
                 ScriptedEvent{Control(ButtonCompute), FieldX, "1"}};
  GuiPlatform gui = FakePlatform(fake);
  RunMainWindow(gui);
  EXPECT_THAT(fake.rows, ElementsAreArray(Characterisation("1", "84.1342", "8.3757")));
}

// Labels, fields and the list, shortcut items other than 100 and events of any other kind
// run nothing and read nothing.
TEST(DispatchEvent, EveryOtherEventIsIgnored) {
  FakeGui fake;
  const int controls[] = {LabelX, FieldX, LabelY, FieldY, LabelZ, FieldZ, ListOutput, 10, -1};
  for (int control : controls) fake.script.push_back(ScriptedEvent{Control(control), -1, ""});
  for (int item : {0, 6, 7, 8, 99, 101}) {
    fake.script.push_back(ScriptedEvent{Shortcut(item), -1, ""});
  }
  fake.script.push_back(ScriptedEvent{GuiEvent{EventKind::Other, ButtonCompute}, -1, ""});
  fake.script.push_back(ScriptedEvent{GuiEvent{EventKind::Other, kShortcutEnter}, -1, ""});
  const size_t eventCount = fake.script.size();

  EXPECT_TRUE(RowsAfterIntro(fake).empty());
  size_t waits = 0;
  for (const std::string& call : fake.calls) {
    EXPECT_EQ(call.rfind("readText", 0), std::string::npos) << call;
    EXPECT_EQ(call.rfind("clearRows", 0), std::string::npos) << call;
    if (call == "waitForEvent") ++waits;
  }
  EXPECT_EQ(waits, eventCount + 1);  // the last wait brings the close request
}

// A close request ends the loop at once: events after it are never read; shutdown follows.
TEST(DispatchEvent, CloseRequestEndsTheLoop) {
  FakeGui fake;
  fake.script = {ScriptedEvent{GuiEvent{EventKind::Close, 0}, -1, ""},
                 ScriptedEvent{Control(ButtonTests), -1, ""}};
  EXPECT_TRUE(RowsAfterIntro(fake).empty());
  EXPECT_EQ(fake.script.size(), 1u);
  ASSERT_GE(fake.calls.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(fake.calls.end() - 2, fake.calls.end()),
              ElementsAre("waitForEvent", "shutDown"));
}

}  // namespace
}  // namespace xyzwsv
