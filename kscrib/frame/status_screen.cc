// The status screen (the main menu) and the way to the person screen from it.
#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/day_files.h"
#include "kscrib/frame/frame.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"
#include "platform/version.h"

namespace kscrib {

// Redraws the whole screen on each pass, because the commands draw over it, then reads one key and
// carries it out. The loop ends only when code is C or Q after the command, so whatever a command
// leaves in code decides whether the screen stays.
void Frame::StatusScreen(Key& code) {
  // The hot keys are accepted as well as the menu letters; those without a case of their own reach
  // the default branch and the dispatcher.
  static const KeySet accepted =
      MakeKeySet({code::kAnyExtended, code::kEsc, 'C', 'O', 'Q', 'R', 'U', code::Ctrl('Q'),
                  code::kCtrlS, code::kAlt1, code::kAlt2, code::kAlt3, code::kAlt4, code::kAlt6,
                  code::kAlt8}) +
      HotKeySet();
  static const Key kHighlighted[] = {
      code::Ctrl('B'), code::Ctrl('D'), code::Ctrl('F'), code::Ctrl('G'), code::Ctrl('I'),
      code::Ctrl('L'), code::Ctrl('N'), code::Ctrl('O'), code::Ctrl('P'), code::Ctrl('T'),
      code::Ctrl('V'), code::kCtrlBackslash};
  ResetScreenContext();
  context_.statusScreenShown = true;
  do {
    const uint8_t normal = screen_.Colour(colour::kNormal);
    screen_.SetWindow(kWholeScreen);
    // The fixed parts take 28 + 23 + 14 + 9 + 1 + 1 = 76 columns, so a version of four characters
    // fills the row to 80.
    screen_.WriteText(DoubleRules(28) + " CURRENT STATUS REPORT " + DoubleRules(14) +
                         " Version " + std::string(platform::kKscribVersion) + " " + DoubleRules(1), 1, 1, normal);
    screen_.rowClock().Restart();
    machine_.crt.SetTextAttr(screen_.Colour(colour::kMessageBox));
    screen_.ClearRows(4, 18);
    dispatcher_.toggles().DrawPanel(CurrentToggleContext());
    machine_.crt.SetTextAttr(normal);
    screen_.ClearRows(19, 25);
    const uint8_t frame = screen_.Colour(colour::kFrame);
    screen_.WriteText(std::string(1, static_cast<char>(218)) + SingleRules(78) +
                         std::string(1, static_cast<char>(191)), 1, 20, frame);
    screen_.WriteText(std::string(1, static_cast<char>(179)) + Blanks(78) +
                         std::string(1, static_cast<char>(179)), 1, 21, frame);
    screen_.WriteText(std::string(1, static_cast<char>(192)) + SingleRules(78) +
                         std::string(1, static_cast<char>(217)), 1, 22, frame);
    std::string path = ShortenedPath(session_.dataDirectory);
    // Centres the sentence: its fixed text is 36 characters, so a path of 10 starts at column 18
    // and ends at 63, with 17 columns free on both sides. From 44 characters on it starts at
    // column 1.
    int col = std::max(1, 23 - static_cast<int>(path.size()) / 2);
    screen_.WriteText("The path to the active database is " + path + ".", col, 21, normal);
    if (session_.lowDisk) {
      // The notice is 78 characters long and hides the path line completely between the frame's
      // side rules.
      screen_.WriteText("* DISK SPACE IS TOO LOW TO HANDLE ADDITIONAL DATA. EXIT TO AVOID LOSING DATA *",
                       2, 21, screen_.Colour(colour::kNotice));
    }
    screen_.WriteText(DoubleRules(80), 1, 24, normal);
    prompts_.Prompt("Select : U)pdate,  C)hange drive/directory,  R)esearcher,  Q)uit KINSCRIBE", 1,
                   25, accepted, code);
    if (IsExtendedKey(code)) {
      keys_.ReadExtended(code);
      dispatcher_.Dispatch(code);
    } else switch (code) {
      case CharKey('U'):
        entry_.indicatorNeedsDrawing = true;  // the status screen drew over row 1
        RunPersonScreen(code);
        // RunPersonScreen has cleared statusScreenShown, so the context is set up again before the
        // next pass draws the panel.
        ResetScreenContext();
        context_.statusScreenShown = true;
        break;
      case CharKey('C'):
        // code stays C, which ends the loop and leaves the change of directory to the caller.
        break;
      case CharKey('Q'):
      case code::kEsc:
        code = CharKey('Q');
        break;
      case CharKey('R'):
        ResearcherScreen(keys_, prompts_, dispatcher_, editor_, settings_, opener_, output_.researcher,
                         code);
        break;
      case CharKey('O'):
        ExtraPrinterOptions(keys_, settings_, code);
        break;
      default:
        for (Key h : kHighlighted) {
          if (code != h) continue;
          // Ctrl-D, Ctrl-L, Ctrl-N and Ctrl-O light row 15, the other eight keys row 14. This is
          // painted before the dispatch so that it shows while the command runs; the next pass
          // draws over it.
          bool rowFifteen = code == code::Ctrl('D') || code == code::Ctrl('L') ||
                            code == code::Ctrl('N') || code == code::Ctrl('O');
          screen_.PaintAttributes(80, 1, 10, screen_.Colour(colour::kStatusRow));
          screen_.PaintAttributes(80, 1, rowFifteen ? 15 : 14, screen_.Colour(colour::kStatusRow));
        }
        dispatcher_.Dispatch(code);
        break;
    }
    if (code == code::kF10) code = CharKey('Q');
    commitPoint_.CommandEnded();
  } while (code != 'C' && code != 'Q');
  context_.statusScreenShown = false;
}

// Gathers the flags afresh at each call, so the panel shows the state at the moment it is drawn.
ToggleContext Frame::CurrentToggleContext() {
  ToggleContext c;
  c.personScreenShown = context_.personScreenShown;
  c.statusScreenShown = context_.statusScreenShown;
  c.personEdited = context_.personEdited;
  c.notesEditorOpen = entry_.notesEditor;
  c.ancestorDisplayActive = context_.ancestorDisplayActive;
  c.freeKilobytes = session_.freeMemoryKb;
  c.todayStem = today_.stem();
  return c;
}

// Without an open database this does nothing but clear the key. Otherwise the two screen flags are
// swapped while the person screen runs.
void Frame::RunPersonScreen(Key& code) {
  if (database_.parts() == nullptr) {
    code = code::kNoOp;
    return;
  }
  context_.statusScreenShown = false;
  context_.personScreenShown = true;
  screen_.rowClock().Restart();
  database_.parts()->personScreen().Run(code);
  int64_t free = 0;
  // A result of 1999 sets lowDisk and 2000 clears it; when the query fails the earlier value
  // stands.
  if (machine_.files.FreeSpace(session_.dataDirectory, &free) == platform::dos::kOk) session_.lowDisk = free < 2000;
  context_.personScreenShown = false;
  context_.personEdited = false;
  entry_.personBrowsed = false;
  // The key that ended the person screen must not reach the status screen's loop, where a Q would
  // end that too.
  code = code::kNoOp;
}

}  // namespace kscrib
