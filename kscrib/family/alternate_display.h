// The alternate person display: any person by number in the person screen's layout, the
// person screen's current person left as it is (F7); with Shift-F7 the same screen picks the
// persons whose individual sheet is printed. The person last shown is offered again.
#pragma once

#include <functional>

#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/persons/person_screen.h"

namespace kscrib {

class AlternateDisplay {
 public:
  AlternateDisplay(Screen& screen, LineEditor& editor, Prompts& prompts, Persons& persons,
                   PersonScreen& personScreen)
      : screen_(screen), editor_(editor), prompts_(prompts), persons_(persons),
        personScreen_(personScreen) {}

  // Prints a person's individual sheet (the reports' own); without it Shift-F7 only shows.
  void SetSheetPrinter(std::function<void(int person)> print) { print_ = std::move(print); }

  // F7 (code 58) or Shift-F7 (code 114); the code becomes the no-op code.
  void Run(uint8_t& code);
  int Shown() const { return shown_; }

 private:
  Screen& screen_;
  LineEditor& editor_;
  Prompts& prompts_;
  Persons& persons_;
  PersonScreen& personScreen_;
  std::function<void(int)> print_;
  int shown_ = 0;
};

}  // namespace kscrib
