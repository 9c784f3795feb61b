// One-line prompts that accept a set of command codes and let the hot keys through, the
// fixed prompts built on them, and the routines that hand extended keys to the dispatcher.
#pragma once

#include <cstdint>
#include <string_view>

#include "kscrib/entry/hot_keys.h"
#include "kscrib/entry/key_sets.h"

namespace kscrib {

class Prompts {
 public:
  Prompts(KeyReader& keys, HotKeys& hotKeys) : keys_(keys), hotKeys_(hotKeys) {}

  // Writes text + "? " at col, row in colour entry 1, clears the rest of the line and reads
  // command codes until one in allowed, with the error beep at each refused key (a refused
  // extended key is read whole). An accepted letter is echoed after the prompt.
  void Prompt(std::string_view text, int col, int row, const KeySet& allowed, Key& key);
  // "Select :  P)erson #,   Q)uit" until "P" or a leave key; extended and hot keys are
  // dispatched meanwhile.
  void PersonSelectPrompt(int col, int row, Key& key);
  // At column 4: E)dit, D)elete, Q)uit when recordText is not empty ("D" comes back as 100),
  // otherwise A)dd, Q)uit. Extended and hot keys are dispatched.
  void RecordPrompt(std::string_view recordText, int row, Key& key);

  // An extended key: translated and dispatched.
  void PassOn(Key& key);
  // A translated extended code or a hot key, to the hot-key dispatcher.
  void Dispatch(Key& key) { hotKeys_.Dispatch(key); }
  // PassOn, then the no-op code.
  void PassOnQuiet(Key& key);
  // Inside a restricted window: an extended key or hot key is dispatched only when the
  // window allows it, otherwise it becomes the no-op code. Other codes are left.
  void PassOnRestricted(Key& key);
  // Reads every waiting key and handles it with PassOnRestricted.
  void FlushKeys(Key& key);
  // A key of the person selection set is passed on restricted; Esc and "D" become "Y".
  void ConfirmKey(Key& key);
  // Runs the dispatcher with the screen, window and cursor put back afterwards.
  void DispatchWithScreen(Key& key);

 private:
  KeyReader& keys_;
  HotKeys& hotKeys_;
};

}  // namespace kscrib
