// A code selects its action from the table below; a code the table does not name does
// nothing.
#include "kscrib/frame/hot_key_dispatcher.h"

#include "kscrib/entry/key_sets.h"
#include "kscrib/screen/help_pages.h"

namespace kscrib {

HotKeyDispatcher::HotKeyDispatcher(KeyReader& keys, LineEditor& editor, EntryContext& entry,
                                   Settings& settings, FrameContext& context,
                                   std::function<ToggleContext()> toggleContext,
                                   std::function<void()> optionsChanged)
    : keys_(keys),
      screen_(keys.screen()),
      editor_(editor),
      entry_(entry),
      settings_(settings),
      context_(context),
      toggleContext_(std::move(toggleContext)),
      optionsChanged_(std::move(optionsChanged)),
      toggles_(keys, settings) {}

void HotKeyDispatcher::Dispatch(Key& code) {
  if (context_.readOnly != context_.locked) return;
  // Only extended keys, Ctrl codes and control codes are hot keys: a typed character that
  // reaches the dispatcher is one its screen does not take.
  if (IsPrintableKey(code)) {
    screen_.sound().ErrorBeep();
    code = code::kNoOp;
    return;
  }
  if (entry_.scratchPadOpen && code == code::kAltC) return;  // the pad's own Clear key
  if (screen_.popups().InsideWindow()) {
    static const KeySet window = RestrictedWindowSet();
    static const KeySet field = FieldSet();
    if (!window[code] && !(entry_.scratchPadOpen && field[code])) {
      screen_.sound().ErrorBeep();
      code = code::kNoOp;
      return;
    }
  }
  const bool ownUnit = commitPoint_ != nullptr && commitPoint_->CommandMayCommit();
  DispatchOnce(code);
  // A key the Ctrl-A panel hands back runs here, on every screen.
  while (pendingKey_) {
    pendingKey_ = false;
    code = pendingCode_;
    DispatchOnce(code);
  }
  if (ownUnit) commitPoint_->CommandEnded();
  if (!context_.statusScreenShown) editor_.ShowInsertIndicator();
  // A screen the key opened may have put back a screen saved minutes before, with the time
  // of then on row 1.
  screen_.rowClock().ForceRedraw();
}

void HotKeyDispatcher::DispatchOnce(Key& code) {
  // The Alt-letter actions (wills, tags, immigrations, parents, child order, sources, history
  // notes, christenings, burial, marriages) belong to the person edit form: bound forms run
  // while a person is edited and no event form is open, the others do nothing. With a form
  // open the code stays, for the form's own use of it.
  static const KeySet altActions = AltActionSet();
  if (altActions[code]) {
    if (context_.personEdited && !context_.eventFormOpen) {
      if (const Action& bound = bound_[platform::KeyIndex(code)]) {
        bound(code);
      } else {
        code = code::kNoOp;
      }
    }
    return;
  }
  if (const Action& bound = bound_[platform::KeyIndex(code)]) {
    bound(code);
    return;
  }
  switch (code) {
    case code::kF1:
      HelpPages(keys_, code);
      code = code::kNoOp;
      return;
    case scan::kF10:
      code = code::kF10;
      return;
    case scan::kPgDn:
      code = code::kPgDn;
      return;
    case code::kIns:
      editor_.ToggleInsertMode();
      settings_.SetInsertMode(entry_.insertMode);
      code = code::kNoOp;
      return;
    case code::Ctrl('A'): {
      toggles_.PanelOverScreen(code, toggleContext_());
      if (code != code::kNoOp) {
        pendingKey_ = true;
        pendingCode_ = code;
        code = code::kNoOp;
      }
      return;
    }
    case code::Ctrl('B'):
      if (!context_.personScreenShown) {
        code = code::kNoOp;
        return;
      }
      toggles_.Run(code, toggleContext_());
      return;
    case code::Ctrl('C'):
    case code::Ctrl('D'):
    case code::Ctrl('F'):
    case code::Ctrl('G'):
    case code::Ctrl('I'):
    case code::Ctrl('L'):
    case code::Ctrl('N'):
    case code::Ctrl('O'):
      toggles_.Run(code, toggleContext_());
      optionsChanged_();
      return;
    case code::kCtrlS:
      if (context_.statusScreenShown || context_.personEdited) {
        screen_.sound().ErrorBeep();
      } else if (!entry_.notesEditor || screen_.popups().InsideWindow()) {
        settings_.SetPersonPanel((settings_.options().personPanel + 1) % 6);
      }
      code = code::kNoOp;
      return;
    default:
      if (IsCtrlKey(code)) code = code::kNoOp;  // Ctrl keys without an action yet
      return;
  }
}

}  // namespace kscrib
