/*
 * Opens a full-screen view in which persons are picked by number and drawn, one after another,
 * until a leave key ends the loop. The screen and window found on entry are saved first and put
 * back last. The number accepted last stays in shown_ and opens the next run, whichever of the two
 * keys starts it.
 */
#include "kscrib/family/alternate_display.h"

#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {

void AlternateDisplay::Run(uint8_t& code) {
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
    // From column 13, 80 - 12 = 68 blanks reach exactly to column 80.
    screen_.WriteText(Blanks(80 - 12), 13, 6, normal);
    screen_.WriteText(Blanks(4), 45, 5, normal);
  }
  const KeySet leave = LeaveKeys();
  while (true) {
    uint8_t key = 0;
    prompts_.PersonSelectPrompt(1, 25, key);
    if (leave[key]) break;
    screen_.WriteText(" Find Person #", 31, 5, normal);
    std::string text;
    std::string ditto;
    const int width = persons_.NumberWidth();
    screen_.WriteText(Blanks(width), 45, 5, normal);
    editor_.EditField(text, ditto, width, 45, 5,
                      MakeKeySet({code::kEnter, code::kF10, code::kEsc}), key, true);
    int number = static_cast<int>(IntegerValue(text));
    // An empty entry stands for the person screen's current person, if there is one.
    if (text.empty() && personScreen_.Current() != 0) number = personScreen_.Current();
    // The range is tested before IsPerson is asked. A refused number beeps and leaves both shown_
    // and the person on the screen as they were.
    if (number >= 1 && number <= kMaxPersons && persons_.IsPerson(number)) {
      shown_ = number;
      personScreen_.DrawOther(number);
      if (sheets && print_) print_(number);
    } else {
      screen_.sound().ErrorBeep();
    }
  }
  screen_.RestoreScreen(saved);
  screen_.SetWindow(window);
  code = code::kNoOp;
}

}  // namespace kscrib
