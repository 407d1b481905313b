#include "ui/main_window.h"

#include <string>

#include "colorimetry/characterisation.h"
#include "reports/characterisation_report.h"
#include "reports/field_reading.h"
#include "reports/reference_tests.h"
#include "text/number_text.h"
#include "ui/main_window_layout.h"

namespace xyzwsv {

OutputList ListOutputLines(GuiPlatform& platform) {
  OutputList output;
  output.context = &platform;
  output.append = [](void* context, std::string_view line) {
    auto& gui = *static_cast<GuiPlatform*>(context);
    gui.appendRow(gui.context, ListOutput, line);
  };
  output.clear = [](void* context) {
    auto& gui = *static_cast<GuiPlatform*>(context);
    gui.clearRows(gui.context, ListOutput);
  };
  return output;
}

static void CreateControl(GuiPlatform& gui, const ControlSpec& control) {
  const Rect pixels = ScaleToPixels(control.layout, gui.dpiX, gui.dpiY);
  switch (control.kind) {
    case ControlKind::Label:
      gui.createLabel(gui.context, control.number, pixels, control.text);
      break;
    case ControlKind::Field:
      gui.createField(gui.context, control.number, pixels, control.text);
      break;
    case ControlKind::Button:
      gui.createButton(gui.context, control.number, pixels, control.text,
                       control.number == kDefaultButton);
      break;
    case ControlKind::List:
      gui.createList(gui.context, control.number, pixels);
      break;
  }
}

bool StartMainWindow(GuiPlatform& gui) {
  for (const FontSpec& font : kFontSlots) {
    gui.loadFont(gui.context, font.slot, font.face, font.points, font.bold);
  }

  const int clientWidth = ScaleMulDiv(kClientWidth, gui.dpiX, kLayoutDpi);
  const int clientHeight = ScaleMulDiv(kClientHeight, gui.dpiY, kLayoutDpi);
  if (!gui.openWindow(gui.context, kMainWindowTitle, clientWidth, clientHeight)) return false;

  for (const ControlSpec& control : kMainWindowControls) CreateControl(gui, control);

  // A slot without a font leaves its controls with the default control font.
  for (int slot : kFontApplyOrder) {
    if (!gui.fontLoaded(gui.context, slot)) continue;
    for (const ControlSpec& control : kMainWindowControls) {
      if (control.fontSlot == slot) gui.setFont(gui.context, control.number, slot);
    }
  }

  gui.addShortcut(gui.context, kKeyReturn, kModifierNone, kShortcutEnter);

  OutputList output = ListOutputLines(gui);
  for (const char* line : kIntroductoryLines) AppendLine(output, line);
  return true;
}

/*
 * The fields are read only when a command runs, whole, in the order X, Y, Z, each once. The
 * block of output lines is the report of the values read; a field whose text is not wholly
 * a number ("3o", read as 3) is marked with what was read, and a field read whole loses its
 * mark, so that nothing is read silently.
 */
static void CharacteriseFields(GuiPlatform& gui, OutputList& output) {
  constexpr int kFields[] = {FieldX, FieldY, FieldZ};
  std::string texts[3];
  FieldValue read[3];
  for (int i = 0; i < 3; ++i) {
    texts[i] = gui.readText(gui.context, kFields[i]);
    read[i] = ReadWholeNumberField(texts[i]);
  }
  Characterisation rec;
  Characterise(read[0].value, read[1].value, read[2].value, rec);
  AppendCharacterisationReport(output, read[0].value, read[1].value, read[2].value, rec);
  for (int i = 0; i < 3; ++i) {
    gui.markField(gui.context, kFields[i], FieldReadingNote(texts[i], read[i]));
  }
}

bool DispatchEvent(GuiPlatform& gui, const GuiEvent& event) {
  OutputList output = ListOutputLines(gui);
  switch (event.kind) {
    case EventKind::Close:
      return false;
    case EventKind::Shortcut:
      if (event.source == kShortcutEnter) CharacteriseFields(gui, output);
      break;
    case EventKind::Control:
      // Which notification it was does not matter: the buttons report only clicks.
      if (event.source == ButtonCompute) {
        CharacteriseFields(gui, output);
      } else if (event.source == ButtonTests) {
        RunReferenceTests(output);
      } else if (event.source == ButtonClear) {
        ClearOutput(output);
      }
      break;
    case EventKind::Other:
      break;
  }
  return true;
}

void RunEventLoop(GuiPlatform& gui) {
  while (DispatchEvent(gui, gui.waitForEvent(gui.context))) {
  }
}

void RunMainWindow(GuiPlatform& gui) {
  if (StartMainWindow(gui)) RunEventLoop(gui);
  gui.shutDown(gui.context);
}

}  // namespace xyzwsv
