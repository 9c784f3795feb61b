// The sets of command codes that prompts and fields accept.
#pragma once

#include "kscrib/screen/keys.h"

namespace kscrib {

// F10 (26) and the Ctrl-letter codes of Ctrl-A, B, C, D, F, G, I, L, N, O, P, T, V, X: the
// global hot keys, which are also the toggle keys.
KeySet HotKeySet();
// Every extended key, Esc, "P", "Q" and the hot keys.
KeySet PersonSelectionSet();
// With a record "D", "E", "Q", without one "A", "Q"; each with every extended key, Esc, Ctrl-S and the hot keys.
KeySet RecordPromptSet(bool hasRecord);
// Esc, "D", "Q".
KeySet ExitSet();
// Leave keys of lists and forms: F10 (26), Esc, "D", "Q".
KeySet LeaveKeys();
// While a pop-up window with a saved screen is open: the hot keys and code 3 (Alt-3) ...
KeySet RestrictedWindowCodes();
// ... and the extended keys F1, F9, F10, PgDn, Ins, Shift-F1, Shift-F9, Ctrl-F9 and Alt-F9
// (scan codes as read).
KeySet RestrictedWindowScans();
// Both: the codes dispatched inside a restricted window.
KeySet RestrictedWindowSet();
// The Alt-letters of the person edit form's event commands: B)urial, C)hrn, H)ist, I)mmgrt,
// M)arr, P)arent, O)rder, S)rce, T)ag, W)ill (translated codes).
KeySet AltActionSet();
// A Ctrl-letter code, 191..218.
bool IsCtrlCode(Key c);
// Cursor up and down, the page keys, Enter and F10: 5, 10, 11, 13, 24, 26.
KeySet FieldSet();

}  // namespace kscrib
