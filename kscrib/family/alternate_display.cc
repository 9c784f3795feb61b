#include "kscrib/family/alternate_display.h"

#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {

void AlternateDisplay::Run(Key& code) {
  const bool sheets = code == code::kShiftF7;
  ScreenBuffer saved{};
  screen_.SaveScreen(saved);
  const WindowRect window = screen_.CurrentWindow();
  screen_.SetWindow(kWholeScreen);
  screen_.ClearRows(1, 25);
  const uint8_t normal = screen_.Colour(colour::kNormal);
  screen_.WriteText(DoubleRules(80), 1, 2, normal);
  screen_.WriteCentred(sheets ? "<<< INDIVIDUAL SHEET TO PRINTER >>>"
                              : "<<< ALTERNATE PERSON DISPLAY SCREEN >>>",
                       3, screen_.Colour(colour::kHighlight));
  screen_.WriteText(DoubleRules(80), 1, 4, normal);
  if (persons_.IsPerson(shown_)) {
    personScreen_.DrawOther(shown_);
  } else {
    personScreen_.DrawOther(0);
    screen_.WriteText(Blanks(80 - 12), 13, 6, normal);
    screen_.WriteText(Blanks(4), 45, 5, normal);
  }
  const KeySet leave = LeaveKeys();
  while (true) {
    Key key = code::kNoOp;
    prompts_.PersonSelectPrompt(1, 25, key);
    if (leave[key]) break;
    screen_.WriteText(" Find Person #", 31, 5, normal);
    // A number field as wide as the highest record number, at most 3 digits.
    const int width = std::min(persons_.NumberWidth(), 3);
    screen_.WriteText(Blanks(width), 45, 5, normal);
    int number = 0, ditto = 0;
    editor_.EditNumber(number, ditto, width, 45, 5,
                       MakeKeySet({code::kEnter, code::kF10, code::kEsc}), key);
    // Enter alone takes the person screen's current person.
    if (number == 0 && key == code::kEnter) number = personScreen_.Current();
    const PersonState state = persons_.StateOf(number);
    if (state != PersonState::kNotRecord) {
      // A deleted person's record says so where the name would be.
      shown_ = number;
      personScreen_.DrawOther(number);
      if (sheets && print_ && state == PersonState::kInUse) print_(number);
    } else {
      screen_.sound().ErrorBeep();
    }
  }
  screen_.RestoreScreen(saved);
  screen_.SetWindow(window);
  code = code::kNoOp;
}

}  // namespace kscrib
