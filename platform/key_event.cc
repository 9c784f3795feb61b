/*
 * Builds key events for plain, Ctrl and Alt keys, pairing a character with the key that types it.
 * ScanOfAscii and the letter constructors share one table indexed from 'A', so a letter has the
 * same scan code whichever way it is combined.
 */
#include "platform/key_event.h"

#include <cctype>
#include <cstring>

namespace platform {

namespace {
// Scan codes of the letter keys, 'A'..'Z'.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

uint8_t ScanOfAscii(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return kLetterScan[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return kLetterScan[ch - 'A'];
  // A control code maps to its letter's key: 3 gives index 2, scan 46, the C key. 8, 9 and 13 are
  // taken out first because they have keys of their own.
  if (ch >= 1 && ch <= 26) {
    if (ch == 8) return scan::kBackspace;
    if (ch == 9) return scan::kTab;
    if (ch == 13) return scan::kEnter;
    return kLetterScan[ch - 1];
  }
  // '5' gives 2 + 4 = 6. '0' sits after '9' on the keyboard, so the switch handles it.
  if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(2 + (ch - '1'));
  switch (ch) {
    case '0': case ')': return 11;
    case '!': return 2; case '@': return 3; case '#': return 4; case '$': return 5;
    case '%': return 6; case '^': return 7; case '&': return 8; case '*': return 9;
    case '(': return 10;
    case '-': case '_': return 12;
    case '=': case '+': return 13;
    case 27: return scan::kEsc;
    case '[': case '{': return 26;
    case ']': case '}': return 27;
    case ';': case ':': return 39;
    case '\'': case '"': return 40;
    case '`': case '~': return 41;
    case '\\': case '|': case 28: return 43;
    case ',': case '<': return 51;
    case '.': case '>': return 52;
    case '/': case '?': return 53;
    case ' ': return 57;
    case 127: return scan::kBackspace;
    default: return 0;
  }
}

KeyEvent Ascii(uint8_t ch) { return KeyEvent{ch, ScanOfAscii(ch), false}; }

// Ctrl-M stays distinct from Enter: CtrlLetter('m') is {13, 50, true}, Ascii(13) is {13, 28,
// false}. A non-letter gives an empty event.
KeyEvent CtrlLetter(char letter) {
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i > 25) return KeyEvent{};
  return KeyEvent{static_cast<uint8_t>(i + 1), kLetterScan[i], true};
}

KeyEvent AltLetter(char letter) {
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i > 25) return KeyEvent{};
  return Extended(kLetterScan[i]);
}

}  // namespace platform
