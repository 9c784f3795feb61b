#include "kscrib/entry/key_sets.h"

namespace kscrib {

KeySet HotKeySet() {
  KeySet s = MakeKeySet({code::kF10});
  for (char c : {'A', 'B', 'C', 'D', 'F', 'G', 'I', 'L', 'N', 'O', 'P', 'T', 'V', 'X'}) {
    s.set(code::Ctrl(c));
  }
  return s;
}

KeySet PersonSelectionSet() {
  return MakeKeySet({code::kExtended, code::kEsc, 'P', 'Q'}) + HotKeySet();
}

KeySet RecordPromptSet(bool hasRecord) {
  KeySet own = hasRecord ? MakeKeySet({'D', 'E', 'Q'}) : MakeKeySet({'A', 'Q'});
  return own + MakeKeySet({code::kExtended, code::kEsc, code::kCtrlS}) + HotKeySet();
}

KeySet ExitSet() { return MakeKeySet({code::kEsc, 'D', 'Q'}); }

KeySet LeaveKeys() { return MakeKeySet({code::kF10, code::kEsc, 'D', 'Q'}); }

KeySet RestrictedWindowCodes() { return HotKeySet() + MakeKeySet({3}); }

KeySet RestrictedWindowScans() { return MakeKeySet({59, 67, 68, 81, 82, 84, 92, 102, 112}); }

KeySet FieldSet() {
  return MakeKeySet({code::kUp, code::kPgDn, code::kPgUp, code::kEnter, code::kDown, code::kF10});
}

}  // namespace kscrib
