// The status screen (the main menu) and the way to the person screen from it.
#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/day_files.h"
#include "kscrib/frame/frame.h"
#include "kscrib/screen/text.h"
#include "platform/dos_error.h"

namespace kscrib {

void Frame::StatusScreen(uint8_t& code) {
  static const KeySet accepted =
      MakeKeySet({code::kExtended, code::kEsc, 'C', 'O', 'Q', 'R', 'U', code::Ctrl('Q'),
                  code::kCtrlS, 1, 2, 3, 4, 6, 8}) +
      HotKeySet();
  static const uint8_t kHighlighted[] = {
      code::Ctrl('B'), code::Ctrl('D'), code::Ctrl('F'), code::Ctrl('G'), code::Ctrl('I'),
      code::Ctrl('L'), code::Ctrl('N'), code::Ctrl('O'), code::Ctrl('P'), code::Ctrl('T'),
      code::Ctrl('V'), code::kCtrlBackslash};
  ResetScreenContext();
  context.statusScreenShown = true;
  do {
    const uint8_t normal = screen.Colour(colour::kNormal);
    screen.SetWindow(kWholeScreen);
    screen.WriteText(DoubleRules(28) + " CURRENT STATUS REPORT " + DoubleRules(14) +
                         " Version B.03 " + DoubleRules(1), 1, 1, normal);
    screen.ClockRestart();
    machine.crt.SetTextAttr(screen.Colour(colour::kMessageBox));
    screen.ClearRows(4, 18);
    toggles.DrawPanel(CurrentToggleContext());
    machine.crt.SetTextAttr(normal);
    screen.ClearRows(19, 25);
    const uint8_t frame = screen.Colour(colour::kFrame);
    screen.WriteText(std::string(1, static_cast<char>(218)) + SingleRules(78) +
                         std::string(1, static_cast<char>(191)), 1, 20, frame);
    screen.WriteText(std::string(1, static_cast<char>(179)) + Blanks(78) +
                         std::string(1, static_cast<char>(179)), 1, 21, frame);
    screen.WriteText(std::string(1, static_cast<char>(192)) + SingleRules(78) +
                         std::string(1, static_cast<char>(217)), 1, 22, frame);
    std::string path = ShortenedPath(dataDirectory);
    int col = std::max(1, 23 - static_cast<int>(path.size()) / 2);
    screen.WriteText("The path to the active database is " + path + ".", col, 21, normal);
    if (lowDisk) {
      screen.WriteText("* DISK SPACE IS TOO LOW TO HANDLE ADDITIONAL DATA. EXIT TO AVOID LOSING DATA *",
                       2, 21, screen.Colour(colour::kNotice));
    }
    screen.WriteText(DoubleRules(80), 1, 24, normal);
    prompts.Prompt("Select : U)pdate,  C)hange drive/directory,  R)esearcher,  Q)uit KINSCRIBE", 1,
                   25, accepted, code);
    switch (code) {
      case 'U':
        RunPersonScreen(code);
        ResetScreenContext();
        context.statusScreenShown = true;
        break;
      case 'C':
        break;
      case 'Q':
      case code::kEsc:
        code = 'Q';
        break;
      case 'R':
        ResearcherScreen(keys, prompts, *this, editor, settings, opener, output.researcher, code);
        break;
      case 'O':
        ExtraPrinterOptions(keys, settings, code);
        break;
      case code::kExtended:
        keys.ReadExtended(code);
        Dispatch(code);
        break;
      default:
        for (uint8_t h : kHighlighted) {
          if (code != h) continue;
          bool rowFifteen = code == code::Ctrl('D') || code == code::Ctrl('L') ||
                            code == code::Ctrl('N') || code == code::Ctrl('O');
          screen.PaintAttributes(80, 1, 10, screen.Colour(colour::kStatusRow));
          screen.PaintAttributes(80, 1, rowFifteen ? 15 : 14, screen.Colour(colour::kStatusRow));
        }
        Dispatch(code);
        break;
    }
    if (code == code::kF10) code = 'Q';
  } while (code != 'C' && code != 'Q');
  context.statusScreenShown = false;
}

ToggleContext Frame::CurrentToggleContext() {
  ToggleContext c;
  c.personScreenShown = context.personScreenShown;
  c.statusScreenShown = context.statusScreenShown;
  c.personEdited = context.personEdited;
  c.notesEditorOpen = entry.notesEditor;
  c.ancestorDisplayActive = context.ancestorDisplayActive;
  c.freeKilobytes = freeMemoryKb;
  c.todayStem = todayStem;
  return c;
}

void Frame::RunPersonScreen(uint8_t& code) {
  if (!parts) {
    code = code::kNoOp;
    return;
  }
  context.statusScreenShown = false;
  context.personScreenShown = true;
  screen.ClockRestart();
  parts->personScreen.Run(code);
  int64_t free = 0;
  if (machine.files.FreeSpace(dataDirectory, &free) == platform::dos::kOk) lowDisk = free < 2000;
  context.personScreenShown = false;
  context.personEdited = false;
  entry.personBrowsed = false;
  code = code::kNoOp;
}

}  // namespace kscrib
