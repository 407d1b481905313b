// Start-up of the main window against the recording stand-in: order and arguments of every
// platform operation, the font groups, the introductory lines, a window that does not open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/fake_gui.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"

namespace xyzwsv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using xyzwsv::testing::FakeGui;
using xyzwsv::testing::FakePlatform;

// Each entry reads as slot, face, size and weight. The position in the list matters too: these
// three loads are the first calls of every start-up, ahead of openWindow, and the 144 DPI test
// skips exactly three entries because of them.
const std::vector<std::string> kFontLoads = {
    "loadFont 0 Consolas 12 normal",
    "loadFont 1 Consolas 14 bold",
    "loadFont 2 Segoe UI 12 normal",
};

// The empty last row is a real row: it must arrive as its own append, so dropping it here would
// make the row comparisons fail by one element.
const std::vector<std::string> kIntroRows = {
    "Eingabe: Normfarbwerte X, Y, Z bezogen auf Weißpunkt E",
    "         (x = y = 1/3), Y(Weiß) = 100. Komma oder Punkt erlaubt.",
    "Vorbelegt: Grün-Vollfarbe aus Tab. II (Lambda 561,1).",
    "",
};

// Concatenates the parts in the order given. Taking a list of vectors lets a call mix named
// constants, braced literals and the result of Prefixed.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An empty string still yields an entry, the bare prefix. The blank introductory row is thus
// expected as "appendRow 9 " with its trailing space.
std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& v) {
  std::vector<std::string> out;
  for (const std::string& s : v) out.push_back(prefix + s);
  return out;
}

// The whole start-up at 96 DPI, where layout units are pixels, up to the first wait.
TEST(StartMainWindow, RunsEveryStepInOrderAt96Dpi) {
  FakeGui fake;
  GuiPlatform gui = FakePlatform(fake);
  RunMainWindow(gui);

  // Controls are numbered 0 to 9 in order of creation, whatever their kind, and the later calls
  // refer to them by that number: "setFont 9 0" gives the list (control 9) the font of slot 0.
  // Inserting a control therefore renumbers all that follow.
  const std::vector<std::string> expected = Join({
      kFontLoads,
      {"openWindow XYZ -> W, S, V nach Rera Rodir 980x720",
       "createLabel 0 (10,16) 28x28 X:",
       "createField 1 (40,10) 130x36 55.0609",
       "createLabel 2 (185,16) 28x28 Y:",
       "createField 3 (215,10) 130x36 84.1342",
       "createLabel 4 (360,16) 28x28 Z:",
       "createField 5 (390,10) 130x36 8.3757",
       "createButton 6 (540,10) 130x36 Berechnen default",
       "createButton 7 (680,10) 170x36 Test Tab. I/II",
       "createButton 8 (860,10) 110x36 Leeren",
       "createList 9 (10,56) 960x654",
       "fontLoaded 1",
       "setFont 1 1",
       "setFont 3 1",
       "setFont 5 1",
       "fontLoaded 2",
       "setFont 0 2",
       "setFont 2 2",
       "setFont 4 2",
       "setFont 6 2",
       "setFont 7 2",
       "setFont 8 2",
       "fontLoaded 0",
       "setFont 9 0",
       "addShortcut 13 0 100"},
      Prefixed("appendRow 9 ", kIntroRows),
      {"waitForEvent", "shutDown"},
  });
  // The whole recording is compared, so an extra, missing or swapped call fails as well as a wrong
  // argument.
  EXPECT_THAT(fake.calls, ElementsAreArray(expected));
  EXPECT_THAT(fake.rows, ElementsAreArray(kIntroRows));
}

// At 144 DPI every rectangle and the client area grow by 3/2.
TEST(StartMainWindow, ScalesWindowAndControlsAt144Dpi) {
  FakeGui fake;
  GuiPlatform gui = FakePlatform(fake, 144, 144);
  ASSERT_TRUE(StartMainWindow(gui));
  // Entries 0 to 2 are the font loads, 3 is openWindow and 4 to 13 are the ten controls; the end,
  // 14, is exclusive. A new step before or among these shifts the offsets.
  const std::vector<std::string> created(fake.calls.begin() + 3, fake.calls.begin() + 14);
  // Halves round up: 185 x 1.5 = 277.5 becomes 278, and 215 x 1.5 = 322.5 becomes 323.
  EXPECT_THAT(
      created,
      ElementsAre("openWindow XYZ -> W, S, V nach Rera Rodir 1470x1080",
                  "createLabel 0 (15,24) 42x42 X:", "createField 1 (60,15) 195x54 55.0609",
                  "createLabel 2 (278,24) 42x42 Y:", "createField 3 (323,15) 195x54 84.1342",
                  "createLabel 4 (540,24) 42x42 Z:", "createField 5 (585,15) 195x54 8.3757",
                  "createButton 6 (810,15) 195x54 Berechnen default",
                  "createButton 7 (1020,15) 255x54 Test Tab. I/II",
                  "createButton 8 (1290,15) 165x54 Leeren", "createList 9 (15,84) 1440x981"));
}

// A slot without a font leaves its controls alone; the other groups apply as usual.
TEST(StartMainWindow, AppliesEachFontGroupOnlyWhenItsSlotHoldsAFont) {
  // Indexed by font slot; each entry holds the setFont calls that slot causes, in control order.
  const std::vector<std::string> group[3] = {
      {"setFont 9 0"},
      {"setFont 1 1", "setFont 3 1", "setFont 5 1"},
      {"setFont 0 2", "setFont 2 2", "setFont 4 2", "setFont 6 2", "setFont 7 2", "setFont 8 2"},
  };
  // The pass with -1 withholds no font and serves as the baseline.
  for (int missing = -1; missing < kFontSlotCount; ++missing) {
    FakeGui fake;
    if (missing >= 0) fake.fontAvailable[missing] = false;
    GuiPlatform gui = FakePlatform(fake);
    ASSERT_TRUE(StartMainWindow(gui));

    std::vector<std::string> expected;
    // The groups are applied in this order, not by ascending slot.
    for (int slot : {1, 2, 0}) {
      // The query is expected even for the missing slot; only its setFont calls drop out. With
      // slot 0 missing, the sequence ends in a lone "fontLoaded 0".
      expected.push_back("fontLoaded " + std::to_string(slot));
      if (slot != missing) expected.insert(expected.end(), group[slot].begin(), group[slot].end());
    }
    std::vector<std::string> fontCalls;
    for (const std::string& call : fake.calls) {
      // rfind with position 0 can match only at the start, so this is a prefix test.
      if (call.rfind("fontLoaded", 0) == 0 || call.rfind("setFont", 0) == 0) {
        fontCalls.push_back(call);
      }
    }
    EXPECT_THAT(fontCalls, ElementsAreArray(expected)) << "slot without font: " << missing;
    EXPECT_THAT(fake.rows, ElementsAreArray(kIntroRows)) << "slot without font: " << missing;
  }
}

// A window that does not open: fonts were loaded, then straight to shutdown; no control,
// no shortcut, no line, no wait.
TEST(StartMainWindow, WindowThatDoesNotOpenGoesStraightToShutdown) {
  FakeGui fake;
  fake.windowOpens = false;
  GuiPlatform gui = FakePlatform(fake);
  RunMainWindow(gui);
  EXPECT_THAT(
      fake.calls,
      ElementsAreArray(
          Join({kFontLoads, {"openWindow XYZ -> W, S, V nach Rera Rodir 980x720", "shutDown"}})));
  EXPECT_TRUE(fake.rows.empty());
}

}  // namespace
}  // namespace xyzwsv
