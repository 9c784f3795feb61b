// Key reading as command codes: the idle work while no key waits, the Ctrl translation
// (Ctrl-letters 191..218), upper-casing, and the extended-key and cursor-key translations.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "kscrib/screen/command_codes.h"
#include "kscrib/screen/screen.h"

namespace kscrib {


// A set of command codes.
using KeySet = std::bitset<256>;
KeySet MakeKeySet(std::initializer_list<uint8_t> codes);
inline KeySet operator+(KeySet a, const KeySet& b) { return a |= b; }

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

  // Waits for a key with the idle work, reads and translates it (letters upper-cased).
  void ReadCommandCode(uint8_t& code);
  uint8_t ReadCommandCode();
  // As ReadCommandCode but keeps the case of letters (the line editor's typing). Only field
  // reads take pasted text; a command read drops a paste whole, with one beep.
  uint8_t ReadFieldKey();
  // The key read last came from a paste.
  bool LastKeyPasted() const;
  // Ends the paste of the key read last: the rest of it is dropped. True when some of it
  // was still waiting.
  bool EndPaste();
  // Waits for a key with the idle work, empties the keyboard; the code becomes no-op.
  void WaitAnyKey(uint8_t& code);
  // Discards every waiting key; the code becomes no-op.
  void EmptyKeyboard(uint8_t& code);
  // When the code is 0: reads the scan code and translates it.
  void ReadExtended(uint8_t& code);
  // When the code is 0: reads the scan code and then applies the cursor-key translation too.
  void ReadExtendedCursor(uint8_t& code);
  // When the code is 0: drops the scan code, beeps, and the code becomes no-op.
  void RefuseExtended(uint8_t& code);
  // The raw scan code of the extended key just announced by a 0.
  uint8_t ReadScan();
  bool KeyWaiting();

  // Pure translations.
  static uint8_t TranslateKey(uint8_t ascii, bool ctrl, bool upperCase);
  static uint8_t TranslateExtended(uint8_t scan);
  static uint8_t TranslateCursor(uint8_t code);

  // Runs the idle work until a key waits.
  void WaitForKey();


 // Milliseconds to wait for a key between idle steps when none had work.
  static constexpr int kIdleWaitMs = 50;

 private:
  bool IdleStep();
  uint8_t Read(bool upperCase, bool field);

  Screen& screen_;
  IdleWork idle_;
};

}  // namespace kscrib
