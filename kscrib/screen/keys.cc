/*
 * Turns keyboard input into command codes and spends the time between keys on background work. A
 * read waits through the idle steps, takes one character, drops a paste unless a field is being
 * typed, and translates what is left. The extended marker passes through unchanged, and its scan
 * code is fetched by a second read in ReadExtended, ReadExtendedCursor or RefuseExtended.
 */
#include "kscrib/screen/keys.h"

#include "kscrib/text/text.h"

namespace kscrib {

KeySet MakeKeySet(std::initializer_list<uint8_t> codes) {
  KeySet s;
  for (uint8_t c : codes) s.set(c);
  return s;
}

// Ctrl codes rely on byte wrap-around: Ctrl-A is 1 - 66 = -65, stored as 191, and Enter with Ctrl
// is 13 - 66 = -53, stored as 203.
uint8_t KeyReader::TranslateKey(uint8_t ascii, bool ctrl, bool upperCase) {
  if (ascii == code::kExtended) return code::kExtended;
  if (ascii >= code::kFirstPrintable) {
    return upperCase ? static_cast<uint8_t>(UpperChar(static_cast<char>(ascii))) : ascii;
  }
  // Tested before the Ctrl rule, which would turn 26 into 216 and part Ctrl-Z from F10.
  if (ascii == code::kF10) return code::kF10;  // Ctrl-Z
  if (ascii == code::kCtrlBackslashRaw) return code::kCtrlBackslash;
  // Enter with Ctrl (Ctrl-Enter, Ctrl-J) becomes the macro key.
  if (ctrl) return static_cast<uint8_t>(ascii - code::kCtrlOffset);
  return ascii;
}

uint8_t KeyReader::TranslateExtended(uint8_t scan) {
  switch (scan) {
    case scan::kAltO: return code::kAltO;
    case scan::kAltA: return code::kAltA;
    case scan::kF7: return code::kF7;
    case scan::kF10: return code::kF10;
    case scan::kPgDn: return code::kPgDn;
    case scan::kShiftF7: return code::kShiftF7;
    case scan::kCtrlF7: return code::kShiftF7;
    case scan::kAltPgUp: return code::kCtrlPgUp;
    case scan::kAltPgDn: return code::kCtrlPgDn;
    default: return scan;
  }
}

// Applied to the result of TranslateExtended: Up is still 72 there and becomes 5 here, while PgDn
// already arrives as 10.
uint8_t KeyReader::TranslateCursor(uint8_t c) {
  switch (c) {
    case scan::kShiftTab: case scan::kUp: return code::kUp;
    case scan::kPgUp: return code::kPgUp;
    case scan::kDown: return code::kDown;
    case scan::kPgDn: return code::kPgDn;
    default: return c;
  }
}

bool KeyReader::KeyWaiting() { return screen_.machine().keyboard.KeyPressed(); }

bool KeyReader::IdleStep() {
  auto& kb = screen_.machine().keyboard;
  bool worked = false;
  if (!screen_.popups().InsideWindow()) screen_.rowClock().Tick();
  auto run = [&](const std::function<bool()>& step) {
    // The keyboard is checked again before each step, so a key that arrives during one keeps the
    // later ones from starting.
    if (step && !kb.KeyPressed() && step()) worked = true;
  };
  run(idle_.locationSort);
  run(idle_.locationSortPhase2);
  run(idle_.pleaseWaitNotice);
  run(idle_.backgroundPrinting);
  run(idle_.screenBlanker);
  return worked;
}

void KeyReader::WaitForKey() {
  auto& kb = screen_.machine().keyboard;
  while (!kb.KeyPressed()) {
    // After useful work the wait is 0 ms and the next pass follows at once.
    bool worked = IdleStep();
    // Sleep on the keyboard when nothing had work, so an idle program does not spin.
    if (kb.WaitKey(worked ? 0 : kIdleWaitMs)) break;
  }
}

uint8_t KeyReader::Read(bool upperCase, bool field) {
  auto& kb = screen_.machine().keyboard;
  for (;;) {
    WaitForKey();
    uint8_t ascii = kb.ReadKey();
    // Pasted text is for fields only: pasted where a command is read, it is dropped whole.
    if (!field && kb.LastPaste() != 0) {
      // A zero announces an extended key; its scan code must go too, or the next pass would read
      // it as a character.
      if (ascii == 0) kb.ReadKey();
      kb.EndPaste(kb.LastPaste());
      screen_.sound().ErrorBeep();
      continue;
    }
    return TranslateKey(ascii, kb.CtrlDown(), upperCase);
  }
}

void KeyReader::ReadCommandCode(uint8_t& c) { c = Read(true, false); }
uint8_t KeyReader::ReadCommandCode() { return Read(true, false); }
uint8_t KeyReader::ReadFieldKey() { return Read(false, true); }

bool KeyReader::LastKeyPasted() const { return screen_.machine().keyboard.LastPaste() != 0; }

bool KeyReader::EndPaste() {
  auto& kb = screen_.machine().keyboard;
  return kb.EndPaste(kb.LastPaste());
}

void KeyReader::WaitAnyKey(uint8_t& c) {
  WaitForKey();
  // The key that ended the wait is discarded along with anything typed behind it.
  screen_.machine().keyboard.Flush();
  c = code::kNoOp;
}

void KeyReader::EmptyKeyboard(uint8_t& c) {
  auto& kb = screen_.machine().keyboard;
  while (kb.KeyPressed()) kb.ReadKey();
  c = code::kNoOp;
}

uint8_t KeyReader::ReadScan() { return screen_.machine().keyboard.ReadKey(); }

void KeyReader::ReadExtended(uint8_t& c) {
  if (c == code::kExtended) c = TranslateExtended(ReadScan());
}

void KeyReader::ReadExtendedCursor(uint8_t& c) {
  if (c == code::kExtended) c = TranslateCursor(TranslateExtended(ReadScan()));
}

void KeyReader::RefuseExtended(uint8_t& c) {
  if (c != code::kExtended) return;
  // The scan code is read only to remove it, so that it is not taken for the next command.
  ReadScan();
  screen_.sound().ErrorBeep();
  c = code::kNoOp;
}

}  // namespace kscrib
