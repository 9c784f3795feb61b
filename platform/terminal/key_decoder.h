// Terminal input to BIOS key events. A pure, table-driven decoder: bytes go in with the time
// they arrived, PC keyboard events (ascii, scan, Ctrl flag) come out. It understands what
// xterm, VTE, Konsole, kitty, alacritty, urxvt, tmux, screen and the Linux console send:
//   - CSI and SS3 sequences with the xterm modifier parameter (value - 1 is a bitmask:
//     1 Shift, 2 Alt, 4 Ctrl, 8 Meta; Caps Lock 64 and Num Lock 128 are ignored),
//     `~` codes, urxvt's `^` (Ctrl), `$` (Shift) and `@` (Ctrl-Shift) forms, the console's
//     ESC [ [ A-E, xterm modifyOtherKeys CSI 27;m;c ~ and kitty's CSI c;m u;
//   - ESC before a key or a whole sequence as Alt, control bytes as Ctrl keys;
//   - UTF-8 (split anywhere across reads) to code page 437;
//   - bracketed paste: pasted text stays text, CR/LF become Enter, other controls are dropped.
// A lone ESC waits escTimeoutMs for more bytes, and only while the bytes so far are a strict
// prefix of a known sequence. Unknown sequences are swallowed whole.
//
// Second bindings for keys some terminals cannot send:
//   Ctrl-J           is Ctrl-Enter: (13, 28) with the Ctrl flag.
//   Ctrl-] then key  is Alt plus that key (Ctrl-] F4 = Alt-F4, Ctrl-] x = Alt-X); Ctrl-]
//                    twice gives Ctrl-] itself; Ctrl-] then Esc cancels the prefix.
//   Alt-digit        stands for Alt with a keypad digit: Alt-1..9 give (1..9, 0).
// The guillemets U+00AB and U+00BB typed directly give ascii 4 and 6, the particle marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/key_event.h"

namespace platform::terminal {

class KeyDecoder {
 public:
  // A paste that sends nothing for this long is taken as over (its end marker was lost).
  static constexpr int kPasteIdleMs = 1000;

  explicit KeyDecoder(int escTimeoutMs = 50) : escTimeoutMs_(escTimeoutMs < 0 ? 0 : escTimeoutMs) {}

  // Decodes bytes that arrived at nowMs (monotonic milliseconds) and appends the key events
  // they complete. Pending bytes whose time ran out before nowMs are completed first.
  void Feed(std::string_view bytes, int64_t nowMs, std::deque<KeyEvent>& out);
  // Completes pending bytes whose time is up (a lone ESC becomes the Esc key).
  void Tick(int64_t nowMs, std::deque<KeyEvent>& out);
  // Milliseconds from nowMs until Tick has something to complete; -1 when nothing waits.
  int MsUntilTimeout(int64_t nowMs) const;
  // Forgets undecoded bytes and the Alt prefix. Paste mode stays: the rest of a paste is
  // still text.
  void DropPending();

  // Characters dropped since the last call because code page 437 has no glyph for them.
  int TakeBeeps() {
    int n = beeps_;
    beeps_ = 0;
    return n;
  }
  // The terminal answered the kitty keyboard query (CSI ? flags u).
  bool KittyAnswered() const { return kittyAnswered_; }
  // The terminal answered the primary device attributes query (CSI ? ... c).
  bool DeviceAttributesSeen() const { return deviceAttributes_; }
  bool InPaste() const { return inPaste_; }
  bool AltPrefixPending() const { return altPrefix_; }

  // Key identities before they become BIOS events.
  enum class Key : uint8_t {
    kChar, kF, kUp, kDown, kLeft, kRight, kHome, kEnd, kIns, kDel, kPgUp, kPgDn,
    kTab, kEnter, kEsc, kBackspace
  };
  static constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;
  struct Press {
    Key key = Key::kChar;
    uint32_t value = 0;  // the character (kChar) or the function key number (kF)
    unsigned mods = 0;
  };

  // The BIOS event of a key press; false when the PC keyboard has none (or, for a
  // character, when code page 437 lacks it: *unmappable is then set).
  static bool ToBios(const Press& p, KeyEvent* ev, bool* unmappable);

  struct Token;  // one scanned piece of input (defined in the .cc)

 private:
  static Token Scan(const uint8_t* p, size_t n);
  void Process(std::deque<KeyEvent>& out);
  void ResolveTimeout(std::deque<KeyEvent>& out);
  void Handle(const Token& t, std::deque<KeyEvent>& out);

  int escTimeoutMs_;
  std::string buf_;
  int64_t lastArrival_ = 0;
  bool haveArrival_ = false;
  bool inPaste_ = false;
  bool pasteAfterCr_ = false;
  uint16_t pasteId_ = 0;  // the number of the paste last begun
  bool altPrefix_ = false;
  bool skipping_ = false;  // inside the rest of an overlong sequence
  bool kittyAnswered_ = false;
  bool deviceAttributes_ = false;
  int beeps_ = 0;
};

// A short English name of a BIOS key event ("F1", "Shift-F5", "Alt-X", "Ctrl-Enter", "'a'").
std::string KeyName(const KeyEvent& e);

}  // namespace platform::terminal
