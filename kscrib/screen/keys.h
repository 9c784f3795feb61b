// Key reading as command codes: the idle work while no key waits, the Ctrl translation
// (Ctrl-letters 191..218), upper-casing, and the extended-key and cursor-key translations.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "kscrib/screen/command_codes.h"
#include "kscrib/screen/screen.h"

namespace kscrib {


// A set of command codes.
inline KeySet MakeKeySet(std::initializer_list<KeySet::Element> codes) { return KeySet(codes); }

// The idle steps run while no key waits. Each returns true when it did some work (and so
// may have more); an empty slot does nothing. Filled by the Parts that own them.
struct IdleWork {
  std::function<bool()> locationSort;        // a step of the location sort
  std::function<bool()> locationSortPhase2;  // a step of its second phase
  std::function<bool()> pleaseWaitNotice;    // the pending please-wait notice
  std::function<bool()> backgroundPrinting;  // a block of background printing
  std::function<bool()> screenBlanker;       // the calming screen's idle check
};

class KeyReader {
 public:
  explicit KeyReader(Screen& screen) : screen_(screen) {}

  Screen& screen() { return screen_; }
  IdleWork& idle() { return idle_; }

  // Waits for a key with the idle work, reads and translates it (letters upper-cased). An
  // extended key comes whole, with its scan code as the BIOS gave it.
  void ReadCommandCode(Key& code);
  Key ReadCommandCode();
  // As ReadCommandCode but keeps the case of letters (the line editor's typing). Only field
  // reads take pasted text; a command read drops a paste whole, with one beep.
  Key ReadFieldKey();
  // The key read last came from a paste.
  bool LastKeyPasted() const;
  // Ends the paste of the key read last: the rest of it is dropped. True when some of it
  // was still waiting.
  bool EndPaste();
  // Waits for a key with the idle work, empties the keyboard; the code becomes no-op.
  void WaitAnyKey(Key& code);
  // Discards every waiting key; the code becomes no-op.
  void EmptyKeyboard(Key& code);
  // An extended key: its scan code translated.
  static void ReadExtended(Key& code) { code = TranslateExtended(code); }
  // An extended key: the extended and then the cursor-key translation.
  static void ReadExtendedCursor(Key& code) { code = TranslateCursor(TranslateExtended(code)); }
  // An extended key: beeps, and the code becomes no-op.
  void RefuseExtended(Key& code);
  bool KeyWaiting();

  // Pure translations. TranslateKey turns a typed character (not an extended key) into its
  // command code; the other two change only the extended keys they name.
  static Key TranslateKey(uint8_t ascii, bool ctrl, bool upperCase);
  static Key TranslateExtended(Key code);
  static Key TranslateCursor(Key code);

  // Runs the idle work until a key waits.
  void WaitForKey();


 // Milliseconds to wait for a key between idle steps when none had work.
  static constexpr int kIdleWaitMs = 50;

 private:
  bool IdleStep();
  Key Read(bool upperCase, bool field);

  Screen& screen_;
  IdleWork idle_;
};

}  // namespace kscrib
