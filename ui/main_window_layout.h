#pragma once

#include "ui/geometry.h"

namespace xyzwsv {

// The main window's controls. A control's number is both the program's handle for it and
// the source number of its events; they are created in this order.
enum ControlNumber : int {
  LabelX = 0,
  FieldX = 1,
  LabelY = 2,
  FieldY = 3,
  LabelZ = 4,
  FieldZ = 5,
  ButtonCompute = 6,
  ButtonTests = 7,
  ButtonClear = 8,
  ListOutput = 9,
};
inline constexpr int kControlCount = 10;

enum class ControlKind { Label, Field, Button, List };

// Font slots, loaded in slot order before the window opens.
enum FontSlot : int { FontList = 0, FontInput = 1, FontUi = 2 };
inline constexpr int kFontSlotCount = 3;

struct ControlSpec {
  int number;
  const char* name;
  ControlKind kind;
  Rect layout;       // in 1/96 inch
  const char* text;  // initial text (UTF-8); the list has none
  int fontSlot;
};

// The labels sit 6 units lower than the fields and buttons and are 28 high against their 36.
// The presets are X, Y, Z of the green full colour of Tab. II (lambda 561.1 nm).
inline constexpr ControlSpec kMainWindowControls[kControlCount] = {
    {LabelX, "LabelX", ControlKind::Label, {10, 16, 28, 28}, "X:", FontUi},
    {FieldX, "FieldX", ControlKind::Field, {40, 10, 130, 36}, "55.0609", FontInput},
    {LabelY, "LabelY", ControlKind::Label, {185, 16, 28, 28}, "Y:", FontUi},
    {FieldY, "FieldY", ControlKind::Field, {215, 10, 130, 36}, "84.1342", FontInput},
    {LabelZ, "LabelZ", ControlKind::Label, {360, 16, 28, 28}, "Z:", FontUi},
    {FieldZ, "FieldZ", ControlKind::Field, {390, 10, 130, 36}, "8.3757", FontInput},
    {ButtonCompute, "ButtonCompute", ControlKind::Button, {540, 10, 130, 36}, "Berechnen", FontUi},
    {ButtonTests, "ButtonTests", ControlKind::Button, {680, 10, 170, 36}, "Test Tab. I/II", FontUi},
    {ButtonClear, "ButtonClear", ControlKind::Button, {860, 10, 110, 36}, "Leeren", FontUi},
    {ListOutput, "ListOutput", ControlKind::List, {10, 56, 960, 654}, "", FontList},
};

// The one push button drawn as the default button.
inline constexpr int kDefaultButton = ButtonCompute;

struct FontSpec {
  int slot;
  const char* name;
  const char* face;
  int points;
  bool bold;  // weight 700, else 400
};

inline constexpr FontSpec kFontSlots[kFontSlotCount] = {
    {FontList, "FontList", "Consolas", 12, false},
    {FontInput, "FontInput", "Consolas", 14, true},
    {FontUi, "FontUi", "Segoe UI", 12, false},
};

// Fonts are applied slot by slot in this order, each slot to its controls in number order.
inline constexpr int kFontApplyOrder[kFontSlotCount] = {FontInput, FontUi, FontList};

inline constexpr const char* kMainWindowTitle = "XYZ -> W, S, V nach Rera Rodir";
inline constexpr int kClientWidth = 980;  // in 1/96 inch
inline constexpr int kClientHeight = 720;

// ShortcutEnter: Return (virtual key 13; the keypad's Enter gives the same key) without a
// modifier, item 100.
inline constexpr int kKeyReturn = 13;
inline constexpr int kShortcutEnter = 100;

inline constexpr const char* kIntroductoryLines[4] = {
    "Eingabe: Normfarbwerte X, Y, Z bezogen auf Weißpunkt E",
    "         (x = y = 1/3), Y(Weiß) = 100. Komma oder Punkt erlaubt.",
    "Vorbelegt: Grün-Vollfarbe aus Tab. II (Lambda 561,1).",
    "",
};

}  // namespace xyzwsv
