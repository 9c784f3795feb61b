// The hot-key dispatcher: one routine serves every screen. A code selects its action from
// the table below; keys whose screens are not built yet do nothing.
#include "kscrib/entry/key_sets.h"
#include "kscrib/frame/frame.h"
#include "kscrib/screen/help_pages.h"

namespace kscrib {

void Frame::Dispatch(uint8_t& code) {
  if (context.readOnly != context.locked) return;
  if (screen.InsideWindow()) {
    static const KeySet window = HotKeySet() + MakeKeySet({3, 59, 67, 68, 81, 82, 84, 92, 102, 112});
    static const KeySet field = FieldSet();
    if (!window[code] && !(entry.scratchPadOpen && field[code])) {
      screen.ErrorBeep();
      code = code::kNoOp;
      return;
    }
  }
  DispatchOnce(code);
  while (pendingKey) {
    pendingKey = false;
    if (context.personScreenShown && !context.personEdited && !screen.InsideWindow()) {
      code = pendingCode;
      return;
    }
    code = pendingCode;
    DispatchOnce(code);
  }
  if (!context.statusScreenShown) editor.ShowInsertIndicator();
}

void Frame::DispatchOnce(uint8_t& code) {
  // The Alt-letter actions (wills, tags, immigrations, parents, child order, sources, history
  // notes, christenings, burial, marriages) belong to the person edit form; their forms come
  // with their own screens and do nothing yet.
  static const KeySet altActions = MakeKeySet({17, 20, 23, 25, 29, 31, 35, 46, 48, 50});
  if (altActions[code]) {
    if (context.personEdited && !context.eventFormOpen) code = code::kNoOp;
    return;
  }
  switch (code) {
    case 59:  // F1
      HelpPages(keys, code);
      code = code::kNoOp;
      return;
    case 68:  // F10
      code = code::kF10;
      return;
    case 81:  // PgDn
      code = code::kPgDn;
      return;
    case 82:  // Ins
      editor.ToggleInsertMode();
      settings.SetInsertMode(entry.insertMode);
      code = code::kNoOp;
      return;
    case code::Ctrl('A'): {
      toggles.PanelOverScreen(code, CurrentToggleContext());
      if (code != code::kNoOp) {
        pendingKey = true;
        pendingCode = code;
        code = code::kNoOp;
      }
      return;
    }
    case code::Ctrl('B'):
      if (!context.personScreenShown) {
        code = code::kNoOp;
        return;
      }
      toggles.Run(code, CurrentToggleContext());
      return;
    case code::Ctrl('C'):
    case code::Ctrl('D'):
    case code::Ctrl('F'):
    case code::Ctrl('G'):
    case code::Ctrl('I'):
    case code::Ctrl('L'):
    case code::Ctrl('N'):
    case code::Ctrl('O'):
      toggles.Run(code, CurrentToggleContext());
      ApplyNameOptions();
      return;
    case code::Ctrl('P'):
      DestinationDialogue(output.channel, output.background, keys, todayStem, code);
      return;
    case 84:  // Shift-F1
      output.capture.TypingToPrinter(
          editor, entry, [this](bool off) { context.locked = off != context.readOnly; },
          settings.geometry().normalMargin, code);
      return;
    case 92:  // Shift-F9
      output.capture.ToPrinter(code);
      return;
    case 102:  // Ctrl-F9
    case 112:  // Alt-F9
      output.capture.ToTodayText(todayText, keepTodayText, code == 102, code);
      code = code::kNoOp;
      return;
    case code::kCtrlS:
      if (context.statusScreenShown || context.personEdited) {
        screen.ErrorBeep();
      } else if (!entry.notesEditor || screen.InsideWindow()) {
        settings.SetPersonPanel((settings.options().personPanel + 1) % 6);
      }
      code = code::kNoOp;
      return;
    default:
      if (code >= 191) code = code::kNoOp;  // Ctrl keys without an action yet
      return;
  }
}

}  // namespace kscrib
