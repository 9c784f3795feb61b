// The hot-key dispatcher as the line editor and the prompts see it, and the entry state the
// rest of the program shares with them.
#pragma once

#include <cstdint>

#include "kscrib/screen/command_codes.h"

namespace kscrib {

// Performs the action bound to a command code (extended codes already translated, Ctrl-letters
// as 191..218) and replaces the code with the one the caller should act on (often the no-op
// code). Implemented by the program frame.
class HotKeys {
 public:
  virtual ~HotKeys() = default;
  virtual void Dispatch(Key& code) = 0;
  // A command of the screen that reads its own command keys (the person screen) has ended:
  // what it wrote is committed.
  virtual void CommandEnded() {}
};

// State shared between the line editor and the screens that own its context.
struct EntryContext {
  bool insertMode = true;              // Ins toggles it; its settings byte is kept by its owner
  bool indicatorNeedsDrawing = true;   // the insert indicator is drawn at the next chance
  bool notesEditor = false;            // the history notes editor is editing
  bool scratchPadOpen = false;
  bool printerTyping = false;          // typing directly to the printer: Ctrl-L is a form feed
  bool keepBlanks = false;             // fields keep leading and trailing blanks (source list)
  bool personBrowsed = false;          // a person is shown on the person screen
  int currentPerson = 0;               // that person's number
  int personNumberWidth = 4;           // digits of the PERSONS.DAT record count plus one, max 4
};

}  // namespace kscrib
