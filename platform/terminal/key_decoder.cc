/*
 * Turns the byte stream of a terminal into BIOS-style key events. Feed appends bytes to buf_, and
 * Process takes one token after another from its front with Scan and passes it to Handle. An
 * unfinished token stays in buf_ until more bytes complete it or ResolveTimeout settles it. Handle
 * keeps the state that spans tokens, such as a paste or the Ctrl-] prefix, and uses ToBios to map
 * a press to an event. Time comes from the caller, so a timeout takes effect only when Feed or
 * Tick is called.
 */
#include "platform/terminal/key_decoder.h"

#include <array>
#include <cstdio>

#include "platform/cp437.h"

namespace platform::terminal {

namespace {

using Key = KeyDecoder::Key;
using Press = KeyDecoder::Press;
constexpr unsigned kShift = KeyDecoder::kShift, kAlt = KeyDecoder::kAlt, kCtrl = KeyDecoder::kCtrl;

constexpr uint8_t kEscByte = 0x1B;
// A CSI or SS3 longer than this is not a key: it is swallowed as it stands.
constexpr size_t kMaxSequence = 64;
// Parameters past the eighth are still scanned but not stored.
constexpr int kMaxParams = 8;

// BIOS scan codes of the editing keys: plain, with Ctrl, with Alt.
struct NavCodes {
  Key key;
  uint8_t plain, ctrl, alt;
};
// Searched by ToBios for keys without a case of their own; with both modifiers held, the Alt code
// is used.
constexpr NavCodes kNav[] = {
    {Key::kHome, 71, 119, 151}, {Key::kUp, 72, 141, 152},    {Key::kPgUp, 73, 132, 153},
    {Key::kLeft, 75, 115, 155}, {Key::kRight, 77, 116, 157}, {Key::kEnd, 79, 117, 159},
    {Key::kDown, 80, 145, 160}, {Key::kPgDn, 81, 118, 161},  {Key::kIns, 82, 146, 162},
    {Key::kDel, 83, 147, 163},
};

// xterm modifier parameter (1 + bitmask) to our modifier bits.
unsigned Mods(int param) {
  if (param < 1) return 0;
  // Parameter 5 gives 4, which is Ctrl, and 6 gives 5, Shift with Ctrl. Bits 64 and 128 are the
  // Caps Lock and Num Lock states in kitty's protocol and do not change a key here.
  unsigned m = static_cast<unsigned>(param - 1) & ~(64u | 128u);
  unsigned mods = 0;
  if (m & 1) mods |= kShift;
  if (m & (2 | 8 | 32)) mods |= kAlt;  // Alt, Meta (xterm) and Meta (kitty) all act as Alt
  if (m & 4) mods |= kCtrl;
  return mods;
}

Press Fn(int n, unsigned mods) { return Press{Key::kF, static_cast<uint32_t>(n), mods}; }
Press K(Key k, unsigned mods = 0) { return Press{k, 0, mods}; }
Press Ch(uint32_t c, unsigned mods = 0) { return Press{Key::kChar, c, mods}; }

// The press of a single byte below 0x80 (control, printable or DEL).
Press ByteKey(uint8_t b) {
  switch (b) {
    case 0x00: return Ch('@', kCtrl);
    // Both bytes mean Backspace, so Ctrl-H sent as a plain byte cannot be told from it.
    case 0x08: case 0x7F: return K(Key::kBackspace);
    case 0x09: return K(Key::kTab);
    case 0x0D: return K(Key::kEnter);
    case 0x1B: return K(Key::kEsc);
    case 0x1C: return Ch('\\', kCtrl);
    case 0x1D: return Ch(']', kCtrl);
    case 0x1E: return Ch('^', kCtrl);
    case 0x1F: return Ch('_', kCtrl);
    default: break;
  }
  // Byte 1 gives Ctrl-A and 26 gives Ctrl-Z. Bytes 8, 9 and 13 were taken above as Backspace, Tab
  // and Enter.
  if (b < 0x20) return Ch('a' + b - 1, kCtrl);  // 0x0A is Ctrl-J
  return Ch(b);
}

}  // namespace

// One item found at the front of the input. len is the number of bytes Process removes and is 0
// only for kNeedMore; press has a meaning only for kKey.
struct KeyDecoder::Token {
  enum Type { kNeedMore, kKey, kSwallow, kTooLong, kPasteBegin, kPasteEnd, kKittyReply, kDeviceAttrs, kBadUtf8 };
  Type type = kSwallow;
  size_t len = 0;
  Press press;
  bool text = false;  // a printable character or a UTF-8 character
  int raw = -1;       // the byte, for a one-byte token
};

namespace {

using Token = KeyDecoder::Token;

Token Make(Token::Type type, size_t len) {
  Token t;
  t.type = type;
  t.len = len;
  return t;
}

Token KeyToken(const Press& p, size_t len) {
  Token t = Make(Token::kKey, len);
  t.press = p;
  return t;
}

// `~` codes (and urxvt's `^ $ @` forms of them). explicitMods: a modifier parameter was
// given, which makes 23 and 24 xterm's F11 and F12 instead of urxvt's Shift-F1 and Shift-F2.
bool TildeKey(int code, unsigned mods, bool explicitMods, Press* p) {
  switch (code) {
    case 1: case 7: *p = K(Key::kHome, mods); return true;
    case 2: *p = K(Key::kIns, mods); return true;
    case 3: *p = K(Key::kDel, mods); return true;
    case 4: case 8: *p = K(Key::kEnd, mods); return true;
    case 5: *p = K(Key::kPgUp, mods); return true;
    case 6: *p = K(Key::kPgDn, mods); return true;
    // The numbering has gaps: 15 is F5 but 17 is F6, so each run of codes has its own offset.
    case 11: case 12: case 13: case 14: case 15: *p = Fn(code - 10, mods); return true;
    case 17: case 18: case 19: case 20: case 21: *p = Fn(code - 11, mods); return true;
    case 23: case 24:
      *p = explicitMods ? Fn(code - 12, mods) : Fn(code - 22, mods | kShift);
      return true;
    // 25 - 22 = 3 makes code 25 Shift-F3; in the runs below 28 is Shift-F5 and 31 is Shift-F7.
    case 25: case 26: *p = Fn(code - 22, mods | kShift); return true;
    case 28: case 29: *p = Fn(code - 23, mods | kShift); return true;
    case 31: case 32: case 33: case 34: *p = Fn(code - 24, mods | kShift); return true;
    default: return false;
  }
}

// A key code of kitty's CSI code;mods u or of modifyOtherKeys' CSI 27;mods;code ~.
bool CodeKey(int code, unsigned mods, Press* p) {
  switch (code) {
    case 8: case 127: *p = K(Key::kBackspace, mods); return true;
    case 9: *p = K(Key::kTab, mods); return true;
    case 13: case 57414: *p = K(Key::kEnter, mods); return true;
    case 27: *p = K(Key::kEsc, mods); return true;
    case 57409: *p = Ch('.', mods); return true;
    case 57410: *p = Ch('/', mods); return true;
    case 57411: *p = Ch('*', mods); return true;
    case 57412: *p = Ch('-', mods); return true;
    case 57413: *p = Ch('+', mods); return true;
    case 57415: *p = Ch('=', mods); return true;
    case 57417: *p = K(Key::kLeft, mods); return true;
    case 57418: *p = K(Key::kRight, mods); return true;
    case 57419: *p = K(Key::kUp, mods); return true;
    case 57420: *p = K(Key::kDown, mods); return true;
    case 57421: *p = K(Key::kPgUp, mods); return true;
    case 57422: *p = K(Key::kPgDn, mods); return true;
    case 57423: *p = K(Key::kHome, mods); return true;
    case 57424: *p = K(Key::kEnd, mods); return true;
    case 57425: *p = K(Key::kIns, mods); return true;
    case 57426: *p = K(Key::kDel, mods); return true;
    default: break;
  }
  if (code >= 57399 && code <= 57408) {  // keypad digits
    *p = Ch('0' + (code - 57399), mods);
    return true;
  }
  if (code < 0x20 || code == 0x7F) return false;
  if (code >= 0xE000 && code <= 0xF8FF) return false;  // kitty's private-use function keys
  // Surrogates and values above U+10FFFF are not characters, so they never become a kChar press.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  uint32_t c = static_cast<uint32_t>(code);
  // kitty reports the unshifted code, so Shift with 97 becomes 65, 'A'. Only letters are changed
  // this way, since other shifted characters depend on the keyboard layout.
  if ((mods & kShift) && c >= 'a' && c <= 'z') c -= 32;
  *p = Ch(c, mods);
  return true;
}

// ESC [ ... : a CSI sequence, or the Linux console's ESC [ [ A-E.
Token ScanCsi(const uint8_t* p, size_t n) {
  size_t i = 2;
  if (i >= n) return Make(Token::kNeedMore, 0);
  if (p[i] == '[') {
    if (n < 4) return Make(Token::kNeedMore, 0);
    uint8_t f = p[3];
    if (f >= 'A' && f <= 'E') return KeyToken(Fn(f - 'A' + 1, 0), 4);
    // A control or 8-bit byte is left out of the length, so that it is scanned again as input of
    // its own.
    if (f < 0x20 || f >= 0x7F) return Make(Token::kSwallow, 3);
    return Make(Token::kSwallow, 4);
  }
  uint8_t prefix = 0;
  if (p[i] >= 0x3C && p[i] <= 0x3F) prefix = p[i++];
  std::array<int, kMaxParams> params{};
  int count = 0;
  bool inSub = false;  // past a ':' in the current parameter: only its first part counts
  bool any = false;
  bool intermediate = false;
  for (;; ++i) {
    if (i >= n) return Make(Token::kNeedMore, 0);
    // Bounds the bytes held while waiting for a final byte. Handle then sets skipping_, and
    // Process drops the rest as it arrives.
    if (i >= kMaxSequence) return Make(Token::kTooLong, i);
    uint8_t b = p[i];
    if (b >= '0' && b <= '9' && !intermediate) {
      if (!inSub && count < kMaxParams) {
        int& v = params[count];
        // A value stops growing at seven digits, at most 9999999, so a long run of digits cannot
        // overflow the int.
        if (v < 1000000) v = v * 10 + (b - '0');
      }
      any = true;
    } else if (b == ';' && !intermediate) {
      // During the loop count is the index of the parameter being read; it becomes a real count
      // only after the loop.
      if (count < kMaxParams) ++count;
      inSub = false;
      any = true;
    } else if (b == ':' && !intermediate) {
      inSub = true;
    } else if (b >= 0x3C && b <= 0x3F && !intermediate) {
      prefix = prefix ? prefix : b;  // a private marker after the parameters: not a key
      any = true;
    } else if (b == '$' && prefix == 0 && !intermediate) {
      break;  // urxvt's Shift form, CSI n $
    } else if (b >= 0x20 && b <= 0x2F) {
      intermediate = true;
    } else if (b >= 0x40 && b <= 0x7E) {
      break;
    } else {
      // The offending byte is not part of the length, so an ESC here can still begin the next key.
      return Make(Token::kSwallow, i);  // a control inside a sequence ends it unfinished
    }
  }
  // CSI 1;5 A has one separator, which left count at 1, and this makes it 2. CSI A has no
  // parameters and stays at 0.
  if (any && count < kMaxParams) ++count;
  const uint8_t final = p[i];
  const size_t len = i + 1;
  // The terminal's replies are picked out first, because the check on prefix below swallows every
  // other private sequence.
  if (prefix == '?' && final == 'u' && !intermediate) return Make(Token::kKittyReply, len);
  if (prefix == '?' && final == 'c' && !intermediate) return Make(Token::kDeviceAttrs, len);
  if (prefix != 0 || intermediate) return Make(Token::kSwallow, len);

  // A missing parameter and a zero both give the default, so CSI A and CSI 0;0 A are the same
  // plain Up.
  auto param = [&](int k, int dflt) { return k < count && params[k] > 0 ? params[k] : dflt; };
  const bool explicitMods = count >= 2;
  const unsigned mods = Mods(param(1, 1));
  Press press;
  switch (final) {
    case 'A': return KeyToken(K(Key::kUp, mods), len);
    case 'B': return KeyToken(K(Key::kDown, mods), len);
    case 'C': return KeyToken(K(Key::kRight, mods), len);
    case 'D': return KeyToken(K(Key::kLeft, mods), len);
    case 'H': return KeyToken(K(Key::kHome, mods), len);
    case 'F': return KeyToken(K(Key::kEnd, mods), len);
    // 'R' - 'P' + 1 is 3, so CSI 1;5 R is Ctrl-F3.
    case 'P': case 'Q': case 'R': case 'S': return KeyToken(Fn(final - 'P' + 1, mods), len);
    case 'Z': return KeyToken(K(Key::kTab, mods | kShift), len);
    case '~': {
      int code = param(0, 0);
      if (code == 200) return Make(Token::kPasteBegin, len);
      if (code == 201) return Make(Token::kPasteEnd, len);
      if (code == 27) {
        // Here the modifier is the second parameter and the key code the third: CSI 27;5;105 ~ is
        // Ctrl-I, which a plain byte 9 could not tell from Tab.
        if (CodeKey(param(2, 0), Mods(param(1, 1)), &press)) return KeyToken(press, len);
        return Make(Token::kSwallow, len);
      }
      if (TildeKey(code, mods, explicitMods, &press)) return KeyToken(press, len);
      return Make(Token::kSwallow, len);
    }
    case '^': case '$': case '@': {
      unsigned m = final == '^' ? kCtrl : final == '$' ? kShift : (kCtrl | kShift);
      // The final byte is the modifier in these forms, so a second parameter makes it no key. CSI
      // 11 ^ is Ctrl-F1, and CSI 23 ^ is Shift-F1 with Ctrl added.
      if (count <= 1 && TildeKey(param(0, 0), m, false, &press)) return KeyToken(press, len);
      return Make(Token::kSwallow, len);
    }
    case 'u':
      if (CodeKey(param(0, 0), mods, &press)) return KeyToken(press, len);
      return Make(Token::kSwallow, len);
    default:
      return Make(Token::kSwallow, len);
  }
}

// ESC O ... : SS3 with an optional modifier (Konsole sends ESC O 3 P for Alt-F1).
Token ScanSs3(const uint8_t* p, size_t n) {
  size_t i = 2;
  int last = 0;
  for (;; ++i) {
    if (i >= n) return Make(Token::kNeedMore, 0);
    if (i >= kMaxSequence) return Make(Token::kTooLong, i);
    uint8_t b = p[i];
    if (b >= '0' && b <= '9') {
      if (last < 1000000) last = last * 10 + (b - '0');
    } else if (b == ';') {
      // Only the last number counts as the modifier, so ESC O 1;3 P and ESC O 3 P both give
      // Alt-F1.
      last = 0;
    } else if (b >= 0x40 && b <= 0x7E) {
      break;
    } else {
      return Make(Token::kSwallow, i);
    }
  }
  const size_t len = i + 1;
  const unsigned mods = Mods(last > 0 ? last : 1);
  const uint8_t f = p[i];
  switch (f) {
    case 'P': case 'Q': case 'R': case 'S': return KeyToken(Fn(f - 'P' + 1, mods), len);
    case 'A': return KeyToken(K(Key::kUp, mods), len);
    case 'B': return KeyToken(K(Key::kDown, mods), len);
    case 'C': return KeyToken(K(Key::kRight, mods), len);
    case 'D': return KeyToken(K(Key::kLeft, mods), len);
    case 'H': return KeyToken(K(Key::kHome, mods), len);
    case 'F': return KeyToken(K(Key::kEnd, mods), len);
    case 'a': return KeyToken(K(Key::kUp, mods | kCtrl), len);  // urxvt Ctrl-arrows
    case 'b': return KeyToken(K(Key::kDown, mods | kCtrl), len);
    case 'c': return KeyToken(K(Key::kRight, mods | kCtrl), len);
    case 'd': return KeyToken(K(Key::kLeft, mods | kCtrl), len);
    case 'M': return KeyToken(K(Key::kEnter, mods), len);
    case 'I': return KeyToken(K(Key::kTab, mods), len);
    case 'j': return KeyToken(Ch('*', mods), len);
    case 'k': return KeyToken(Ch('+', mods), len);
    case 'l': return KeyToken(Ch(',', mods), len);
    case 'm': return KeyToken(Ch('-', mods), len);
    case 'n': return KeyToken(Ch('.', mods), len);
    case 'o': return KeyToken(Ch('/', mods), len);
    case 'X': return KeyToken(Ch('=', mods), len);
    default:
      // The keypad digits are ten letters in a row: 'r' - 'p' is 2, which gives '2'.
      if (f >= 'p' && f <= 'y') return KeyToken(Ch('0' + (f - 'p'), mods), len);
      return Make(Token::kSwallow, len);
  }
}

Token ScanUtf8(const uint8_t* p, size_t n) {
  const uint8_t b = p[0];
  // Bytes 80 to BF are continuations without a lead, C0 and C1 could only start overlong forms,
  // and those above F4 lead past U+10FFFF.
  if (b < 0xC2 || b > 0xF4) return Make(Token::kBadUtf8, 1);
  const size_t need = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  uint32_t cp = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < need; ++k) {
    if (k >= n) return Make(Token::kNeedMore, 0);
    // Drops only the bytes before the one that broke the character, so E2 41 is one bad token of
    // length 1 followed by an ordinary 'A'.
    if ((p[k] & 0xC0) != 0x80) return Make(Token::kBadUtf8, k);
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  // Overlong two-byte forms need no test here, because the check of the lead byte has already
  // refused them.
  const bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return Make(Token::kBadUtf8, need);
  }
  Token t = KeyToken(Ch(cp), need);
  t.text = true;
  return t;
}

Token ScanEsc(const uint8_t* p, size_t n);

Token ScanAny(const uint8_t* p, size_t n) {
  const uint8_t b = p[0];
  if (b == kEscByte) return ScanEsc(p, n);
  if (b >= 0x80) return ScanUtf8(p, n);
  Token t = KeyToken(ByteKey(b), 1);
  t.raw = b;
  // Inside a paste Handle lets text through as characters and uses raw to recognise line ends;
  // tokens with neither are dropped there.
  t.text = b >= 0x20 && b < 0x7F;
  return t;
}

Token ScanEsc(const uint8_t* p, size_t n) {
  if (n < 2) return Make(Token::kNeedMore, 0);
  const uint8_t c = p[1];
  if (c == '[') return ScanCsi(p, n);
  if (c == 'O') return ScanSs3(p, n);
  if (c == kEscByte) {
    // Two ESC bytes may be two presses or the start of an Alt sequence; the third byte decides, or
    // else the timeout.
    if (n < 3) return Make(Token::kNeedMore, 0);
    if (p[2] == '[' || p[2] == 'O') {
      // ESC before a whole sequence: the key with Alt (urxvt's Alt-F1 is ESC ESC [11~).
      Token t = ScanEsc(p + 1, n - 1);
      // The length stays 0, so both ESC bytes remain in the buffer and the scan starts over when
      // more arrives.
      if (t.type == Token::kNeedMore) return t;
      if (t.type == Token::kKey) t.press.mods |= kAlt;
      // Counts the first ESC, which the inner scan did not see.
      t.len += 1;
      return t;
    }
    return KeyToken(K(Key::kEsc), 1);  // Esc, then ESC and what follows it
  }
  // The length of 1 leaves the 8-bit byte in place, to be scanned next as a character without Alt.
  if (c >= 0x80) return KeyToken(K(Key::kEsc), 1);
  Press press = ByteKey(c);
  // Added to what ByteKey found: ESC x is Alt-X, and ESC followed by byte 1 is A with both Ctrl
  // and Alt.
  press.mods |= kAlt;
  return KeyToken(press, 2);
}

}  // namespace

KeyDecoder::Token KeyDecoder::Scan(const uint8_t* p, size_t n) { return ScanAny(p, n); }

// Returns false when the press has no code. *unmappable is set only for a character typed without
// Alt or Ctrl that CP437 lacks, so Handle beeps for a lost character but not for an unused key
// combination; the pointer may be null. Where several modifiers are held, Alt is tested before
// Ctrl and Ctrl before Shift.
bool KeyDecoder::ToBios(const Press& p, KeyEvent* ev, bool* unmappable) {
  if (unmappable) *unmappable = false;
  const bool alt = p.mods & kAlt, ctrl = p.mods & kCtrl, shift = p.mods & kShift;
  auto ext = [&](uint8_t scanCode) {
    *ev = KeyEvent{0, scanCode, ctrl};
    return true;
  };
  auto key = [&](uint8_t ascii, uint8_t scanCode) {
    *ev = KeyEvent{ascii, scanCode, ctrl};
    return true;
  };
  switch (p.key) {
    case Key::kF: {
      int n = static_cast<int>(p.value);
      if (n >= 1 && n <= 10) {
        int base = alt ? scan::kAltF1 : ctrl ? scan::kCtrlF1 : shift ? scan::kShiftF1 : scan::kF1;
        return ext(static_cast<uint8_t>(base + n - 1));
      }
      if (n == 11 || n == 12) {
        // The codes come in pairs, so Shift-F12 is 135 + 1 = 136.
        int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
        return ext(static_cast<uint8_t>(base + n - 11));
      }
      return false;
    }
    case Key::kTab:
      if (alt) return ext(165);
      if (ctrl) return ext(148);
      // Shift-Tab differs from Tab only in its ascii of 0, where a plain Tab carries 9.
      if (shift) return ext(scan::kTab);
      return key(9, scan::kTab);
    case Key::kEnter:
      if (alt) return ext(scan::kEnter);
      return key(13, scan::kEnter);
    case Key::kEsc:
      if (alt) return ext(scan::kEsc);
      return key(27, scan::kEsc);
    case Key::kBackspace:
      if (alt) return ext(scan::kBackspace);
      if (ctrl) return key(127, scan::kBackspace);
      return key(8, scan::kBackspace);
    case Key::kChar:
      break;
    default:
      for (const NavCodes& nav : kNav) {
        if (nav.key == p.key) return ext(alt ? nav.alt : ctrl ? nav.ctrl : nav.plain);
      }
      return false;
  }

  const uint32_t cp = p.value;
  // Letters with Alt or Ctrl ignore case; a plain character further down uses cp and keeps it.
  const uint32_t lower = (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  if (alt) {
    if (lower >= 'a' && lower <= 'z') {
      *ev = AltLetter(static_cast<char>(lower));
      ev->ctrl = ctrl;
      return true;
    }
    // The digit itself becomes the character: Alt-3 has ascii 3 and scan code 0, which is how
    // KeyName recognises it.
    if (cp >= '1' && cp <= '9') return key(static_cast<uint8_t>(cp - '0'), 0);
    switch (cp) {
      case '0': return ext(scan::kAlt0);
      case '-': return ext(scan::kAltMinus);
      case '=': return ext(scan::kAltEquals);
      case '[': case '{': case ']': case '}': case ';': case ':': case '\'': case '"':
      case '`': case '~': case '\\': case '|': case ',': case '<': case '.': case '>':
      case '/': case '?':
        return ext(ScanOfAscii(static_cast<uint8_t>(cp)));
      default:
        return false;
    }
  }
  if (ctrl) {
    if (lower == 'j') return key(13, scan::kEnter);  // Ctrl-J: the twin of Ctrl-Enter
    if (lower >= 'a' && lower <= 'z') {
      *ev = CtrlLetter(static_cast<char>(lower));
      return true;
    }
    switch (cp) {
      // Each pair shares a key on a US keyboard, so the result is the same whether the terminal
      // reports the shifted character or the unshifted one.
      case '[': case '{': return key(27, 26);
      case '\\': case '|': return key(28, 43);
      case ']': case '}': return key(29, 27);
      case '^': case '6': return key(30, 7);
      case '_': case '-': return key(31, 12);
      case '@': case '2': return ext(3);
      case ' ': return key(' ', 57);
      default: return false;
    }
  }
  // These give the same ascii and scan code as Alt-4 and Alt-6.
  if (cp == 0xAB) return key(4, 0);  // the particle marks
  if (cp == 0xBB) return key(6, 0);
  if (cp >= 0x20 && cp < 0x7F) {
    *ev = Ascii(static_cast<uint8_t>(cp));
    return true;
  }
  int b = UnicodeToCp437(cp);
  // ASCII was handled above, so only the upper half of CP437 is accepted; a lower result, such as
  // the negative one for no match, is unmappable.
  if (b >= 0x80) return key(static_cast<uint8_t>(b), 0);
  if (unmappable) *unmappable = true;
  return false;
}

void KeyDecoder::Handle(const Token& t, std::deque<KeyEvent>& out) {
  switch (t.type) {
    case Token::kNeedMore:
    case Token::kSwallow:
      return;
    case Token::kPasteBegin:
      // Skips 0 when the counter wraps, so that a pasted event never carries the number 0.
      if (++pasteId_ == 0) pasteId_ = 1;
      inPaste_ = true;
      pasteAfterCr_ = false;
      // A Ctrl-] typed before the paste must not turn the first key after it into an Alt key.
      altPrefix_ = false;
      return;
    case Token::kPasteEnd:
      inPaste_ = false;
      return;
    case Token::kTooLong:
      skipping_ = true;
      return;
    case Token::kKittyReply:
      kittyAnswered_ = true;
      return;
    case Token::kDeviceAttrs:
      deviceAttributes_ = true;
      return;
    case Token::kBadUtf8:
      ++beeps_;
      return;
    case Token::kKey:
      break;
  }
  KeyEvent ev;
  bool unmappable = false;
  if (inPaste_) {
    // Pasted text is text: line ends become Enter, every other control is dropped.
    if (t.text) {
      pasteAfterCr_ = false;
      if (ToBios(Ch(t.press.value), &ev, &unmappable)) {
        ev.paste = pasteId_;
        out.push_back(ev);
      }
      if (unmappable) ++beeps_;
    } else if (t.raw == '\r' || (t.raw == '\n' && !pasteAfterCr_)) {
      // CR LF gives a single Enter: the CR sets the flag, and the LF then falls through to the
      // branch below, which clears it. Two LFs in a row give two.
      pasteAfterCr_ = t.raw == '\r';
      out.push_back(KeyEvent{13, scan::kEnter, false, pasteId_});
    } else {
      pasteAfterCr_ = false;
    }
    return;
  }
  Press p = t.press;
  // Ctrl-] is a prefix that adds Alt to the next key, so Ctrl-] followed by f gives Alt-F. The
  // exact match on the modifiers leaves Ctrl-] with Alt or Shift as an ordinary press.
  if (p.key == Key::kChar && p.value == ']' && p.mods == kCtrl) {
    if (!altPrefix_) {
      altPrefix_ = true;
      return;
    }
    altPrefix_ = false;  // pressed twice: Ctrl-] itself
  } else if (altPrefix_) {
    altPrefix_ = false;
    if (p.key == Key::kEsc && p.mods == 0) return;  // Esc cancels the prefix
    p.mods |= kAlt;
  }
  if (ToBios(p, &ev, &unmappable)) out.push_back(ev);
  if (unmappable) ++beeps_;
}

void KeyDecoder::Process(std::deque<KeyEvent>& out) {
  const auto* data = reinterpret_cast<const uint8_t*>(buf_.data());
  size_t pos = 0;
  while (pos < buf_.size()) {
    if (skipping_) {
      // The rest of an overlong sequence, up to and with its final byte.
      const uint8_t b = data[pos];
      // Such a byte cannot belong to the sequence. It is not consumed here but goes on to Scan
      // below, so an ESC at this place still starts a new key.
      if (b < 0x20 || b > 0x7E) {
        skipping_ = false;
      } else {
        ++pos;
        // Bytes from 0x40 up are final bytes; digits, separators and intermediates lie below and
        // keep the skipping going, even into the next Feed.
        if (b >= 0x40) skipping_ = false;
        continue;
      }
    }
    Token t = Scan(data + pos, buf_.size() - pos);
    if (t.type == Token::kNeedMore) break;
    Handle(t, out);
    pos += t.len > 0 ? t.len : 1;
  }
  // Done once after the loop, because data points into buf_ and would not survive a change to it.
  buf_.erase(0, pos);
}

// Settles what has waited too long. Each pass removes at least one byte and lets Process scan the
// rest, so the loop ends with an empty buffer; ESC ESC comes out as two Esc presses.
void KeyDecoder::ResolveTimeout(std::deque<KeyEvent>& out) {
  while (!buf_.empty()) {
    const auto b0 = static_cast<uint8_t>(buf_[0]);
    // Process stops only at an unfinished token, so by default the whole buffer belongs to that
    // token and is dropped.
    size_t take = buf_.size();
    if (b0 == kEscByte) {
      if (buf_.size() == 1 || static_cast<uint8_t>(buf_[1]) == kEscByte) {
        Handle(KeyToken(K(Key::kEsc), 1), out);  // a lone Esc
        take = 1;
      } else if (buf_.size() == 2) {
        Press p = ByteKey(static_cast<uint8_t>(buf_[1]));  // ESC [ or ESC O: Alt-[ or Alt-O
        p.mods |= kAlt;
        Handle(KeyToken(p, 2), out);
        take = 2;
      }
      // else an unfinished sequence: swallowed
    } else {
      ++beeps_;  // an unfinished UTF-8 character
    }
    buf_.erase(0, take);
    Process(out);
  }
}

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMs, std::deque<KeyEvent>& out) {
  // Comes before the new bytes are added. With a timeout of 50, ESC at 0 and '[' at 60 are two
  // separate keys, while '[' at 40 would continue the sequence.
  if (haveArrival_ && !buf_.empty() && nowMs - lastArrival_ >= escTimeoutMs_) ResolveTimeout(out);
  // A Tick ends here without touching lastArrival_, so polling does not push the timeout back.
  if (bytes.empty()) return;
  // Ends a paste whose closing marker did not come, so that later typing is not taken for pasted
  // text.
  if (inPaste_ && haveArrival_ && nowMs - lastArrival_ > kPasteIdleMs) inPaste_ = false;
  lastArrival_ = nowMs;
  haveArrival_ = true;
  buf_.append(bytes);
  Process(out);
}

void KeyDecoder::Tick(int64_t nowMs, std::deque<KeyEvent>& out) { Feed({}, nowMs, out); }

int KeyDecoder::MsUntilTimeout(int64_t nowMs) const {
  if (buf_.empty()) return -1;
  // With a timeout of 50, bytes that came at 1000 and a call at 1020 leave 30. An overdue timeout
  // gives 0, and -1 means that nothing is waiting.
  int64_t left = lastArrival_ + escTimeoutMs_ - nowMs;
  return left < 0 ? 0 : static_cast<int>(left);
}

// Forgets half-received input and a pending prefix; the paste state and the beep count stay as
// they are.
void KeyDecoder::DropPending() {
  buf_.clear();
  skipping_ = false;
  altPrefix_ = false;
}

// Names an event from its two codes: by scan code when ascii is 0, otherwise by ascii, with scan
// and ctrl settling the cases where one character comes from several keys.
std::string KeyName(const KeyEvent& e) {
  static const char kQwerty[] = "QWERTYUIOP";
  static const char kAsdf[] = "ASDFGHJKL";
  static const char kZxcv[] = "ZXCVBNM";
  struct Named {
    uint8_t scan;
    const char* name;
  };
  static const Named kExtended[] = {
      {1, "Alt-Esc"}, {3, "Ctrl-2"}, {14, "Alt-Backspace"}, {15, "Shift-Tab"},
      {26, "Alt-["}, {27, "Alt-]"}, {28, "Alt-Enter"}, {39, "Alt-;"}, {40, "Alt-'"},
      {41, "Alt-`"}, {43, "Alt-\\"}, {51, "Alt-,"}, {52, "Alt-."}, {53, "Alt-/"},
      {71, "Home"}, {72, "Up"}, {73, "PgUp"}, {75, "Left"}, {77, "Right"}, {79, "End"},
      {80, "Down"}, {81, "PgDn"}, {82, "Ins"}, {83, "Del"}, {115, "Ctrl-Left"},
      {116, "Ctrl-Right"}, {117, "Ctrl-End"}, {118, "Ctrl-PgDn"}, {119, "Ctrl-Home"},
      {129, "Alt-0"}, {130, "Alt--"}, {131, "Alt-="}, {132, "Ctrl-PgUp"}, {133, "F11"},
      {134, "F12"}, {135, "Shift-F11"}, {136, "Shift-F12"}, {137, "Ctrl-F11"},
      {138, "Ctrl-F12"}, {139, "Alt-F11"}, {140, "Alt-F12"}, {141, "Ctrl-Up"},
      {145, "Ctrl-Down"}, {146, "Ctrl-Ins"}, {147, "Ctrl-Del"}, {148, "Ctrl-Tab"},
      {151, "Alt-Home"}, {152, "Alt-Up"}, {153, "Alt-PgUp"}, {155, "Alt-Left"},
      {157, "Alt-Right"}, {159, "Alt-End"}, {160, "Alt-Down"}, {161, "Alt-PgDn"},
      {162, "Alt-Ins"}, {163, "Alt-Del"}, {165, "Alt-Tab"},
  };
  char buf[32];
  const uint8_t s = e.scan;
  if (e.ascii == 0) {
    if (s >= 59 && s <= 68) { std::snprintf(buf, sizeof buf, "F%d", s - 58); return buf; }
    if (s >= 84 && s <= 93) { std::snprintf(buf, sizeof buf, "Shift-F%d", s - 83); return buf; }
    if (s >= 94 && s <= 103) { std::snprintf(buf, sizeof buf, "Ctrl-F%d", s - 93); return buf; }
    if (s >= 104 && s <= 113) { std::snprintf(buf, sizeof buf, "Alt-F%d", s - 103); return buf; }
    // Scan codes run along the keyboard rows, so 16 is Alt-Q and 18 is Alt-E.
    if (s >= 16 && s <= 25) return std::string("Alt-") + kQwerty[s - 16];
    if (s >= 30 && s <= 38) return std::string("Alt-") + kAsdf[s - 30];
    if (s >= 44 && s <= 50) return std::string("Alt-") + kZxcv[s - 44];
    for (const Named& n : kExtended) {
      if (n.scan == s) return n.name;
    }
    std::snprintf(buf, sizeof buf, "extended %d", s);
    return buf;
  }
  const uint8_t a = e.ascii;
  // The scan code separates the Enter key from Ctrl-M, which shares ascii 13 and is named by the
  // letter rule further down; Tab and Ctrl-I differ in the same way.
  if (a == 13 && s == scan::kEnter) return e.ctrl ? "Ctrl-Enter" : "Enter";
  if (a == 9 && s == scan::kTab) return "Tab";
  if (a == 8 && s == scan::kBackspace) return "Backspace";
  if (a == 127 && s == scan::kBackspace) return "Ctrl-Backspace";
  if (a == 27 && s == scan::kEsc) return "Esc";
  if (a == 27 && s == 26) return "Ctrl-[";
  if (a == 28) return "Ctrl-\\";
  if (a == 29) return "Ctrl-]";
  if (a == 30) return "Ctrl-^";
  if (a == 31) return "Ctrl-_";
  if (a == ' ' && e.ctrl) return "Ctrl-Space";
  // Must come before the digit rule: ascii 3 with ctrl set is Ctrl-C, while ascii 3 with scan code
  // 0 and no ctrl is Alt-3.
  if (a >= 1 && a <= 26 && e.ctrl) return std::string("Ctrl-") + static_cast<char>('A' + a - 1);
  if (a >= 1 && a <= 9 && s == 0) return std::string("Alt-") + static_cast<char>('0' + a);
  if (a >= 0x20 && a < 0x7F) return std::string("'") + static_cast<char>(a) + "'";
  std::snprintf(buf, sizeof buf, "char 0x%02X", a);
  return buf;
}

}  // namespace platform::terminal
