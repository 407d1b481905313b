/* Under a German user locale the decimal separator of the regional settings is the comma,
 * but the program sets the C numeric conventions for its whole run: fields typed with
 * commas read as before, and every number in the list keeps the point.
 */
#include <windows.h>

#include "tests/e2e/driver/check_log.h"
#include "tests/e2e/driver/expected_output.h"
#include "tests/e2e/driver/probe_client.h"
#include "tests/e2e/driver/program_window.h"
#include "tests/e2e/driver/real_input.h"
#include "tests/e2e/driver/sessions.h"
#include "tests/e2e/driver/utf_text.h"
#include "tests/e2e/driver/window_figures.h"

// The list is never cleared here, so each comparison covers its whole content: introductory lines,
// then the block, then the reference tests.
int RunLocaleChecks() {
  CheckLog log;
  ProgramWindow program;
  if (!Check(log, FindProgramWindow(program, 90), "the program's window is shown")) {
    return FinishChecks(log);
  }
  HWND list = WaitForStartUp(program);
  ProbeClient probe;
  Check(log, AttachProbe(probe, program), "the probe is hooked into the program's thread");
  const std::string locale = AskProbe(probe, kProbeLocale);
  // rfind with position 0 is a prefix test, so "de-DE" and "de-AT" both pass.
  Check(log,
        ProbeValue(locale, "locale").rfind("de-", 0) == 0 && ProbeValue(locale, "decimal") == ",",
        "the program runs under a German user locale with the decimal comma",
        "probe: " + Quoted(locale));
  CheckRows(log, "the introductory lines are the same", ListRows(list), kIntroLines);

  // The same numbers as the preset block, with commas; the blanks around the second check that
  // surrounding spaces do not change the reading.
  const wchar_t* typed[3] = {L"55,0609", L" 84,1342 ", L"8,3757"};
  const int fields[3] = {1, 3, 5};
  BringToFront(program.window);
  for (int i = 0; i < 3; ++i) {
    HWND field = Control(program, fields[i]);
    ClickControl(field);
    WaitUntil([&] { return FocusedControl(program) == fields[i]; }, 2000);
    // Selecting the old text first makes the typing replace it instead of adding to it.
    PressKey('A', {VK_CONTROL});
    Sleep(100);
    TypeText(typed[i]);
    WaitUntil([&] { return ControlText(field) == ToUtf8(typed[i]); }, 3000);
    // The wait's result is not used; the text is read once more, so a time-out shows up as a
    // failed check.
    Check(log, ControlText(field) == ToUtf8(typed[i]),
          "typing " + Quoted(ToUtf8(typed[i])) + " into field " + std::to_string(fields[i]));
  }

  PrepareExpectations();
  const Rows block = ExpectedCharacterisation(ToUtf8(typed[0]), ToUtf8(typed[1]), ToUtf8(typed[2]));
  // Compared with the fixed block first, so that the driver's own expectation is proved before the
  // program's list is measured against it.
  Check(log, block == kPresetBlock, "the reports read the decimal commas as points");
  PressKey(VK_RETURN);
  Rows rows = WaitForRows(list, kIntroLines.size() + block.size());
  CheckRows(log, "Return shows the block with points in every number", rows,
            Joined(kIntroLines, block));

  const Rows tests = ExpectedReferenceTests();
  ClickControl(Control(program, 7));
  // The wait is for the total row count, counting the rows already there.
  rows = WaitForRows(list, kIntroLines.size() + block.size() + tests.size());
  CheckRows(log, "\"Test Tab. I/II\" shows the reference tests with points in every number", rows,
            Joined(Joined(kIntroLines, block), tests));
  DetachProbe(probe);
  return FinishChecks(log);
}
