// The one table of command codes: every code a screen, the dispatcher or the key reader tests
// has its name here, and no other file writes a code as a bare number.
//
// A command code is one key read by KeyReader (platform/key.h): letters upper-cased, the
// Ctrl-letters as Ctrl codes 191..218 (the character code minus 66), and extended keys by
// their scan code, translated by TranslateExtended (and, where a screen asks,
// TranslateCursor). Each name below says its kind: C() a character or control character,
// K() a Ctrl code, X() an extended key. Names in `scan` are raw BIOS scan codes that one of
// the translations turns into another code (a screen that reads with the extended
// translation only still sees Up, PgUp and Down as these); names in `code` are codes as the
// program sees them after translation.
#pragma once

#include <cstdint>

#include "platform/key.h"

namespace kscrib {

using platform::CharKey;
using platform::CtrlKey;
using platform::ExtendedKey;
using platform::IsCapitalKey;
using platform::IsCharKey;
using platform::IsCtrlKey;
using platform::IsExtendedKey;
using platform::IsPrintableKey;
using platform::Key;
using platform::KeyCode;
using platform::KeySet;

namespace keykind {
constexpr Key C(uint8_t c) { return CharKey(c); }
constexpr Key K(uint8_t c) { return CtrlKey(c); }
constexpr Key X(uint8_t scan) { return ExtendedKey(scan); }
}  // namespace keykind

// BIOS scan codes that never reach a screen as they are: the translations replace them.
namespace scan {
using namespace keykind;
inline constexpr Key kShiftTab = X(15);
inline constexpr Key kAltO = X(24);
inline constexpr Key kAltA = X(30);
inline constexpr Key kF7 = X(65);
inline constexpr Key kF10 = X(68);
inline constexpr Key kUp = X(72);
inline constexpr Key kPgUp = X(73);
inline constexpr Key kDown = X(80);
inline constexpr Key kPgDn = X(81);
inline constexpr Key kShiftF7 = X(90);
// Second bindings of keys that terminals and desktops often take for themselves:
// Alt-PgUp and Alt-PgDn (also Ctrl-] PgUp and PgDn) for Ctrl-PgUp and Ctrl-PgDn, Ctrl-F7 for
// Shift-F7.
inline constexpr Key kCtrlF7 = X(100);
inline constexpr Key kAltPgUp = X(153);
inline constexpr Key kAltPgDn = X(161);
}  // namespace scan

namespace code {
using namespace keykind;

// ---- plain codes ----
// In a key set, every extended key.
inline constexpr Key kAnyExtended = X(0);
// Alt with a digit gives the character whose code is the digit: the family keys of the
// person screen. Each has a twin from the keypad.
inline constexpr Key kAlt1 = C(1), kAlt2 = C(2), kAlt3 = C(3), kAlt4 = C(4), kAlt6 = C(6), kAlt8 = C(8);
inline constexpr Key kAlt1Twin = C(182), kAlt2Twin = C(183), kAlt3Twin = C(184), kAlt4Twin = C(178),
                         kAlt6Twin = C(180), kAlt8Twin = C(175);
inline constexpr Key kBackspace = C(8);
inline constexpr Key kTab = C(9);
inline constexpr Key kFormFeed = C(12);  // Ctrl-L as a character: typed to the printer
inline constexpr Key kUp = C(5);    // Up, Shift-Tab (cursor translation)
inline constexpr Key kPgDn = C(10);  // PgDn (both translations)
inline constexpr Key kPgUp = C(11);  // PgUp (cursor translation)
inline constexpr Key kEnter = C(13);
inline constexpr Key kDown = C(24);  // Down, Tab in fields (cursor translation)
inline constexpr Key kF10 = C(26);   // F10 and Ctrl-Z
inline constexpr Key kEsc = C(27);
inline constexpr Key kCtrlBackslashRaw = C(28);  // the control byte of Ctrl-\ as typed
inline constexpr uint8_t kFirstPrintable = 32;  // a character code
inline constexpr Key kNoOp = C('Z');  // the no-op code
inline constexpr Key kRubout = C(127);  // the Backspace of some terminals

// ---- Ctrl-letters ----
inline constexpr uint8_t kCtrlBase = 190;  // Ctrl-A is 191
constexpr Key Ctrl(char letter) { return K(static_cast<uint8_t>(kCtrlBase + (letter - 'A' + 1))); }
inline constexpr uint8_t kCtrlOffset = 66;  // control character + Ctrl key = code + 66
inline constexpr uint8_t kCtrlBackslashCode = 218;  // Ctrl-\, the last Ctrl code
inline constexpr Key kCtrlEnter = K(203);  // Ctrl-M, the macro key
inline constexpr Key kCtrlQ = Ctrl('Q');
inline constexpr Key kCtrlS = Ctrl('S');
inline constexpr Key kCtrlY = Ctrl('Y');
inline constexpr Key kCtrlBracket = K(217);    // Ctrl-[
inline constexpr Key kCtrlBackslash = K(kCtrlBackslashCode);

// ---- extended codes (after the 0; scan codes that the translations leave alone) ----
// Alt-letters on the top three rows of the keyboard.
inline constexpr Key kAltW = X(17), kAltT = X(20), kAltI = X(23), kAltP = X(25);
inline constexpr Key kAltO = X(29);  // translated from scan::kAltO
inline constexpr Key kAltS = X(31), kAltF = X(33), kAltH = X(35);
inline constexpr Key kAltC = X(46), kAltB = X(48), kAltM = X(50);
inline constexpr Key kAltA = X(57);  // translated from scan::kAltA
inline constexpr Key kF7 = X(58);    // translated from scan::kF7
inline constexpr Key kF1 = X(59), kF2 = X(60), kF3 = X(61), kF4 = X(62), kF5 = X(63), kF6 = X(64), kF8 = X(66),
                         kF9 = X(67);
inline constexpr Key kHome = X(71), kLeft = X(75), kRight = X(77), kEnd = X(79);
inline constexpr Key kIns = X(82), kDel = X(83);
inline constexpr Key kShiftF1 = X(84), kShiftF2 = X(85), kShiftF3 = X(86), kShiftF4 = X(87),
                         kShiftF5 = X(88), kShiftF6 = X(89), kShiftF8 = X(91), kShiftF9 = X(92);
inline constexpr Key kCtrlF1 = X(94), kCtrlF9 = X(102);
inline constexpr Key kAltF1 = X(104), kAltF2 = X(105), kAltF3 = X(106), kAltF4 = X(107), kAltF5 = X(108),
                         kAltF6 = X(109), kAltF7 = X(110), kAltF8 = X(111), kAltF9 = X(112);
inline constexpr Key kShiftF7 = X(114);  // translated from scan::kShiftF7
inline constexpr Key kCtrlLeft = X(115), kCtrlRight = X(116), kCtrlEnd = X(117), kCtrlPgDn = X(118),
                         kCtrlHome = X(119);
inline constexpr Key kAltEquals = X(131), kCtrlPgUp = X(132);

}  // namespace code
}  // namespace kscrib
