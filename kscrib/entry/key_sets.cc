/*
 * Builds the sets of key codes that prompts, lists and fields accept, each returned by value.
 * Larger sets are sums of smaller ones, so a code added to the hot keys also reaches the person
 * selection, record prompt and restricted window sets.
 */
#include "kscrib/entry/key_sets.h"

namespace kscrib {

KeySet HotKeySet() {
  KeySet s = MakeKeySet({code::kF10});
  // Q, S and Y are left out: the line editor handles Ctrl-Q and Ctrl-Y itself, and the record
  // prompt adds Ctrl-S on its own.
  for (char c : {'A', 'B', 'C', 'D', 'F', 'G', 'I', 'L', 'N', 'O', 'P', 'T', 'V', 'X'}) {
    s.set(code::Ctrl(c));
  }
  return s;
}

KeySet PersonSelectionSet() {
  return MakeKeySet({code::kAnyExtended, code::kEsc, 'P', 'Q'}) + HotKeySet();
}

KeySet RecordPromptSet(bool hasRecord) {
  KeySet own = hasRecord ? MakeKeySet({'D', 'E', 'Q'}) : MakeKeySet({'A', 'Q'});
  return own + MakeKeySet({code::kAnyExtended, code::kEsc, code::kCtrlS}) + HotKeySet();
}

KeySet ExitSet() { return MakeKeySet({code::kEsc, 'D', 'Q'}); }

KeySet LeaveKeys() { return MakeKeySet({code::kF10, code::kEsc, 'D', 'Q'}); }

KeySet RestrictedWindowCodes() { return HotKeySet() + MakeKeySet({code::kAlt3}); }

KeySet RestrictedWindowScans() {
  // F10 and PgDn stand here as scan codes, unlike the translated F10 in the hot keys.
  return MakeKeySet({code::kF1, code::kF9, scan::kF10, scan::kPgDn, code::kIns, code::kShiftF1,
                     code::kShiftF9, code::kCtrlF9, code::kAltF9});
}

KeySet RestrictedWindowSet() { return RestrictedWindowCodes() + RestrictedWindowScans(); }

KeySet AltActionSet() {
  return MakeKeySet({code::kAltW, code::kAltT, code::kAltI, code::kAltP, code::kAltO, code::kAltS,
                     code::kAltH, code::kAltC, code::kAltB, code::kAltM});
}

bool IsCtrlCode(Key c) { return IsCtrlKey(c); }

KeySet FieldSet() {
  return MakeKeySet({code::kUp, code::kPgDn, code::kPgUp, code::kEnter, code::kDown, code::kF10});
}

}  // namespace kscrib
