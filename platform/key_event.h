// One BIOS keyboard event: the ASCII code (0 for extended keys), the scan code, and whether
// the Ctrl key was down when it was typed. Each buffered event keeps its own Ctrl flag so that
// typed-ahead and pasted keys are read as they were typed.
#pragma once

#include <cstdint>

namespace platform {

struct KeyEvent {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool ctrl = false;
  // The bracketed paste the key came from (numbered from 1), 0 for a typed key. A paste
  // belongs to the field it was pasted into: the rest of it never runs as commands.
  uint16_t paste = 0;

  // The same key, however it arrived.
  bool operator==(const KeyEvent& o) const {
    return ascii == o.ascii && scan == o.scan && ctrl == o.ctrl;
  }
};

// Scan codes of the keys the program tests by name.
namespace scan {
inline constexpr uint8_t kEsc = 1, kBackspace = 14, kTab = 15, kEnter = 28;
inline constexpr uint8_t kF1 = 59, kF10 = 68, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr uint8_t kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlHome = 119, kCtrlPgUp = 132;
inline constexpr uint8_t kAlt0 = 129, kAltMinus = 130, kAltEquals = 131;
}  // namespace scan

// Convenience constructors used by the decoder and by tests.
inline KeyEvent Extended(uint8_t scanCode) { return KeyEvent{0, scanCode, false}; }
KeyEvent Ascii(uint8_t ch);            // a typed character with its PC scan code
KeyEvent CtrlLetter(char letter);      // Ctrl-A .. Ctrl-Z (letter 'A'..'Z')
KeyEvent AltLetter(char letter);       // Alt-A .. Alt-Z as (0, scan)

// PC scan code of the key that types an ASCII character on a US keyboard (0 if none).
uint8_t ScanOfAscii(uint8_t ch);

}  // namespace platform
