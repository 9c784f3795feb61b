#include "kscrib/screen/keys.h"

#include "kscrib/text/text.h"

namespace kscrib {

Key KeyReader::TranslateKey(uint8_t ascii, bool ctrl, bool upperCase) {
  if (ascii >= code::kFirstPrintable) {
    return CharKey(upperCase ? static_cast<uint8_t>(UpperChar(static_cast<char>(ascii))) : ascii);
  }
  const Key typed = CharKey(ascii);
  if (typed == code::kF10) return code::kF10;  // Ctrl-Z
  if (typed == code::kCtrlBackslashRaw) return code::kCtrlBackslash;
  // Enter with Ctrl (Ctrl-Enter, Ctrl-J) becomes the macro key.
  if (ctrl) return CtrlKey(static_cast<uint8_t>(ascii - code::kCtrlOffset));
  return typed;
}

Key KeyReader::TranslateExtended(Key c) {
  if (c == scan::kAltO) return code::kAltO;
  if (c == scan::kAltA) return code::kAltA;
  if (c == scan::kF7) return code::kF7;
  if (c == scan::kF10) return code::kF10;
  if (c == scan::kPgDn) return code::kPgDn;
  if (c == scan::kShiftF7 || c == scan::kCtrlF7) return code::kShiftF7;
  if (c == scan::kAltPgUp) return code::kCtrlPgUp;
  if (c == scan::kAltPgDn) return code::kCtrlPgDn;
  return c;
}

Key KeyReader::TranslateCursor(Key c) {
  if (c == scan::kShiftTab || c == scan::kUp) return code::kUp;
  if (c == scan::kPgUp) return code::kPgUp;
  if (c == scan::kDown) return code::kDown;
  if (c == scan::kPgDn) return code::kPgDn;
  return c;
}

bool KeyReader::KeyWaiting() { return screen_.machine().keyboard.KeyPressed(); }

bool KeyReader::IdleStep() {
  auto& kb = screen_.machine().keyboard;
  bool worked = false;
  if (!screen_.popups().InsideWindow()) screen_.rowClock().Tick();
  auto run = [&](const std::function<bool()>& step) {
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
    bool worked = IdleStep();
    // Sleep on the keyboard when nothing had work, so an idle program does not spin.
    if (kb.WaitKey(worked ? 0 : kIdleWaitMs)) break;
  }
}

Key KeyReader::Read(bool upperCase, bool field) {
  auto& kb = screen_.machine().keyboard;
  for (;;) {
    WaitForKey();
    const platform::KeyEvent e = kb.ReadEvent();
    // Pasted text is for fields only: pasted where a command is read, it is dropped whole.
    if (!field && e.paste != 0) {
      kb.EndPaste(e.paste);
      screen_.sound().ErrorBeep();
      continue;
    }
    if (e.ascii == 0) return ExtendedKey(e.scan);
    return TranslateKey(e.ascii, e.ctrl, upperCase);
  }
}

void KeyReader::ReadCommandCode(Key& c) { c = Read(true, false); }
Key KeyReader::ReadCommandCode() { return Read(true, false); }
Key KeyReader::ReadFieldKey() { return Read(false, true); }

bool KeyReader::LastKeyPasted() const { return screen_.machine().keyboard.LastPaste() != 0; }

bool KeyReader::EndPaste() {
  auto& kb = screen_.machine().keyboard;
  return kb.EndPaste(kb.LastPaste());
}

void KeyReader::WaitAnyKey(Key& c) {
  WaitForKey();
  screen_.machine().keyboard.Flush();
  c = code::kNoOp;
}

void KeyReader::EmptyKeyboard(Key& c) {
  auto& kb = screen_.machine().keyboard;
  while (kb.KeyPressed()) kb.ReadKey();
  c = code::kNoOp;
}

void KeyReader::RefuseExtended(Key& c) {
  if (!IsExtendedKey(c)) return;
  screen_.sound().ErrorBeep();
  c = code::kNoOp;
}

}  // namespace kscrib
