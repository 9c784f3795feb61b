// The shared date entry of the date routines.
#pragma once

#include "ancalc/dates.h"
#include "ancalc/screen.h"

namespace ancalc {

// Asks for day, month and year on rows 1-3 of the input box whose top line is on row top
// (the box must be open), refusing impossible answers until a valid date is typed. A year
// before 1753 shows the Old Style notice but is accepted.
CalendarDate EnterDate(Screen& screen, int top);

// The notice shown for dates that may be Old Style.
void OldStyleNotice(Screen& screen);

}  // namespace ancalc
