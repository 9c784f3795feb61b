// The one table of command codes: every code a screen, the dispatcher or the key reader tests
// has its name here, and no other file writes a code as a bare number.
//
// A command code is one byte read by KeyReader: letters upper-cased, the Ctrl-letters as
// 191..218 (the character code minus 66), and extended keys as 0 followed by their scan code,
// translated by TranslateExtended (and, where a screen asks, TranslateCursor). Names in
// `scan` are raw BIOS scan codes that one of the translations turns into another code (a
// screen that reads with the extended translation only still sees Up, PgUp and Down as
// these); names in `code` are codes as the program sees them after translation.
#pragma once

#include <cstdint>

namespace kscrib {

// BIOS scan codes that never reach a screen as they are: the translations replace them.
namespace scan {
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kAltO = 24;
inline constexpr uint8_t kAltA = 30;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kShiftF7 = 90;
// Second bindings of keys that terminals and desktops often take for themselves:
// Alt-PgUp and Alt-PgDn (also Ctrl-] PgUp and PgDn) for Ctrl-PgUp and Ctrl-PgDn, Ctrl-F7 for
// Shift-F7.
inline constexpr uint8_t kCtrlF7 = 100;
inline constexpr uint8_t kAltPgUp = 153;
inline constexpr uint8_t kAltPgDn = 161;
}  // namespace scan

namespace code {

// ---- plain codes ----
inline constexpr uint8_t kExtended = 0;  // an extended key: its scan code follows
// Alt with a digit gives the character whose code is the digit: the family keys of the
// person screen. Each has a twin from the keypad.
inline constexpr uint8_t kAlt1 = 1, kAlt2 = 2, kAlt3 = 3, kAlt4 = 4, kAlt6 = 6, kAlt8 = 8;
inline constexpr uint8_t kAlt1Twin = 182, kAlt2Twin = 183, kAlt3Twin = 184, kAlt4Twin = 178,
                         kAlt6Twin = 180, kAlt8Twin = 175;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kFormFeed = 12;  // Ctrl-L as a character: typed to the printer
inline constexpr uint8_t kUp = 5;    // Up, Shift-Tab (cursor translation)
inline constexpr uint8_t kPgDn = 10;  // PgDn (both translations)
inline constexpr uint8_t kPgUp = 11;  // PgUp (cursor translation)
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kDown = 24;  // Down, Tab in fields (cursor translation)
inline constexpr uint8_t kF10 = 26;   // F10 and Ctrl-Z
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kCtrlBackslashRaw = 28;  // the control byte of Ctrl-\ as typed
inline constexpr uint8_t kFirstPrintable = 32;
inline constexpr uint8_t kNoOp = 'Z';  // the no-op code
inline constexpr uint8_t kRubout = 127;  // the Backspace of some terminals

// ---- Ctrl-letters ----
inline constexpr uint8_t kCtrlBase = 190;  // Ctrl-A is 191
constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(kCtrlBase + (letter - 'A' + 1)); }
inline constexpr uint8_t kCtrlOffset = 66;  // control character + Ctrl key = code + 66
inline constexpr uint8_t kCtrlFirst = Ctrl('A');
inline constexpr uint8_t kCtrlEnter = 203;  // Ctrl-M, the macro key
inline constexpr uint8_t kCtrlQ = Ctrl('Q');
inline constexpr uint8_t kCtrlS = Ctrl('S');
inline constexpr uint8_t kCtrlY = Ctrl('Y');
inline constexpr uint8_t kCtrlBracket = 217;    // Ctrl-[
inline constexpr uint8_t kCtrlBackslash = 218;  // Ctrl-\, the last Ctrl code
inline constexpr uint8_t kCtrlLast = kCtrlBackslash;

// ---- extended codes (after the 0; scan codes that the translations leave alone) ----
// Alt-letters on the top three rows of the keyboard.
inline constexpr uint8_t kAltW = 17, kAltT = 20, kAltI = 23, kAltP = 25;
inline constexpr uint8_t kAltO = 29;  // translated from scan::kAltO
inline constexpr uint8_t kAltS = 31, kAltF = 33, kAltH = 35;
inline constexpr uint8_t kAltC = 46, kAltB = 48, kAltM = 50;
inline constexpr uint8_t kAltA = 57;  // translated from scan::kAltA
inline constexpr uint8_t kF7 = 58;    // translated from scan::kF7
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF8 = 66,
                         kF9 = 67;
inline constexpr uint8_t kHome = 71, kLeft = 75, kRight = 77, kEnd = 79;
inline constexpr uint8_t kIns = 82, kDel = 83;
inline constexpr uint8_t kShiftF1 = 84, kShiftF2 = 85, kShiftF3 = 86, kShiftF4 = 87,
                         kShiftF5 = 88, kShiftF6 = 89, kShiftF8 = 91, kShiftF9 = 92;
inline constexpr uint8_t kCtrlF1 = 94, kCtrlF9 = 102;
inline constexpr uint8_t kAltF1 = 104, kAltF2 = 105, kAltF3 = 106, kAltF4 = 107, kAltF5 = 108,
                         kAltF6 = 109, kAltF7 = 110, kAltF8 = 111, kAltF9 = 112;
inline constexpr uint8_t kShiftF7 = 114;  // translated from scan::kShiftF7
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
                         kCtrlHome = 119;
inline constexpr uint8_t kAltEquals = 131, kCtrlPgUp = 132;

}  // namespace code
}  // namespace kscrib
