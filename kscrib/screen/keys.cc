#include "kscrib/screen/keys.h"

#include "kscrib/screen/text.h"

namespace kscrib {

KeySet MakeKeySet(std::initializer_list<uint8_t> codes) {
  KeySet s;
  for (uint8_t c : codes) s.set(c);
  return s;
}

uint8_t KeyReader::TranslateKey(uint8_t ascii, bool ctrl, bool upperCase) {
  if (ascii == 0) return 0;
  if (ascii >= 32) return upperCase ? static_cast<uint8_t>(UpperChar(static_cast<char>(ascii))) : ascii;
  if (ascii == 26) return 26;
  if (ascii == 28) return code::kCtrlBackslash;
  // Enter with Ctrl (Ctrl-Enter, Ctrl-J) becomes 203, the macro key.
  if (ctrl) return static_cast<uint8_t>(ascii - 66);
  return ascii;
}

uint8_t KeyReader::TranslateExtended(uint8_t scan) {
  switch (scan) {
    case 24: return 29;    // Alt-O
    case 30: return 57;    // Alt-A
    case 65: return 58;    // F7
    case 68: return 26;    // F10
    case 81: return 10;    // PgDn
    case 90: return 114;   // Shift-F7
    default: return scan;
  }
}

uint8_t KeyReader::TranslateCursor(uint8_t c) {
  switch (c) {
    case 15: case 72: return code::kUp;  // Shift-Tab, Up
    case 73: return code::kPgUp;
    case 80: return code::kDown;
    case 81: return code::kPgDn;
    default: return c;
  }
}

bool KeyReader::KeyWaiting() { return screen_.machine().keyboard.KeyPressed(); }

bool KeyReader::IdleStep() {
  auto& kb = screen_.machine().keyboard;
  bool worked = false;
  if (!screen_.InsideWindow()) screen_.ClockTick();
  auto run = [&](const std::function<bool()>& step) {
    if (step && !kb.KeyPressed() && step()) worked = true;
  };
  run(idle.locationSort);
  run(idle.locationSortPhase2);
  run(idle.pleaseWaitNotice);
  run(idle.backgroundPrinting);
  run(idle.screenBlanker);
  return worked;
}

void KeyReader::WaitForKey() {
  auto& kb = screen_.machine().keyboard;
  while (!kb.KeyPressed()) {
    bool worked = IdleStep();
    // Sleep on the keyboard when nothing had work, so an idle program does not spin.
    if (kb.WaitKey(worked ? 0 : idleWaitMs)) break;
  }
}

uint8_t KeyReader::Read(bool upperCase, bool field) {
  auto& kb = screen_.machine().keyboard;
  for (;;) {
    WaitForKey();
    uint8_t ascii = kb.ReadKey();
    // Pasted text is for fields only: pasted where a command is read, it is dropped whole.
    if (!field && kb.LastPaste() != 0) {
      if (ascii == 0) kb.ReadKey();
      kb.EndPaste(kb.LastPaste());
      screen_.ErrorBeep();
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
  if (c == 0) c = TranslateExtended(ReadScan());
}

void KeyReader::ReadExtendedCursor(uint8_t& c) {
  if (c == 0) c = TranslateCursor(TranslateExtended(ReadScan()));
}

void KeyReader::RefuseExtended(uint8_t& c) {
  if (c != 0) return;
  ReadScan();
  screen_.ErrorBeep();
  c = code::kNoOp;
}

}  // namespace kscrib
