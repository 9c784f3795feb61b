/*
 * Runs the keyboard side of the date routines: a routine explains itself in one window, reads
 * checked answers in an input box, hands them to the reckoning in dates and prints the outcome.
 * Both calculating routines take their date from the same entry loop and close the input box
 * before opening the result window, which is still open when they return. No state is kept here
 * between calls; what the user sees lives in the screen passed in.
 */
#include "ancalc/date_routines.h"

#include "ancalc/routines.h"

namespace ancalc {

namespace {

constexpr uint8_t kResultAttrFg = colour::kYellow;

// Reads a whole number in [low, high] at the given box row; anything else is refused with
// the date message and asked again.
int64_t ReadDatePart(Screen& screen, int row, std::string_view prompt, int64_t low,
                     int64_t high) {
  // The flags are tested before the value, so a fraction or a number marked huge is refused
  // whatever its value field holds. The callers' bounds for days and months are small, which is
  // why they can cast the result to int.
  for (;;) {
    ParsedNumber n = screen.ReadNumber(row, prompt);
    if (n.whole && !n.huge && n.value >= low && n.value <= high) return n.value;
    InvalidDate(screen);
  }
}

// Callers ask for two rows more than the lines they print: 3 for one line, 4 for two.
void OpenResultWindow(Screen& screen, int rows) {
  screen.OpenWindow(2, 41, rows, 36, kResultAttrFg, colour::kBlack, Frame::kDouble, true);
}

}  // namespace

void OldStyleNotice(Screen& screen) {
  screen.ShowMessage("Check Old Style/New Style date explanation", 21, 44, 18, 2500);
}

// A number out of range or an unknown month repeats just that prompt. A combination that cannot
// exist starts again from the day, because the code cannot tell which part was mistyped.
CalendarDate EnterDate(Screen& screen, int top) {
  (void)top;  // the prompts go to the box the caller opened there
  CalendarDate date;
  for (;;) {
    date.day = static_cast<int>(ReadDatePart(screen, 1, "Day of month (date): ", 1, 31));
    for (;;) {
      date.month = MonthFromText(screen.ReadText(2, "Month (first 3 letters; e.g., Jan): "));
      if (date.month != 0) break;
      InvalidDate(screen);
    }
    // Stops 31 April before a year is asked for. 29 February passes here and waits for the
    // leap-year test below.
    if (!DayFitsMonth(date.day, date.month)) {
      InvalidDate(screen);
      continue;
    }
    date.year = ReadDatePart(screen, 3, "Year (all four digits): ", 1000, 9999);
    if (date.year < kFirstNewStyleYear) OldStyleNotice(screen);
    // Needs the year, so it comes last: 29 February 1900 is refused, 29 February 2000 is kept.
    if (date.month == 2 && date.day == 29 && !IsLeapYear(date.year)) {
      InvalidDate(screen);
      continue;
    }
    return date;
  }
}

void DayOfWeekFromDate(Screen& screen) {
  screen.OpenWindow(2, 2, 6, 40, colour::kRed, colour::kLightGray, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Day of Week From Date ");
  screen.PrintAt(1, 2, "Routine for finding day of week for");
  screen.PrintAt(2, 2, "a given date. Valid after 1752.");
  screen.PrintAt(4, 2, "Enter date as prompted:");
  screen.OpenInputBox(12, 3);
  const CalendarDate date = EnterDate(screen, 12);
  screen.CloseWindow();
  OpenResultWindow(screen, 3);
  screen.PrintCentred(1, std::string("That date falls on a ") +
                             std::string(Weekday(date.day, date.month, date.year)));
}

void DateOfBirthFromAge(Screen& screen) {
  screen.OpenWindow(2, 2, 9, 40, colour::kRed, colour::kLightGray, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Date of Birth From Age ");
  screen.PrintAt(1, 2, "Routine for finding date of birth");
  screen.PrintAt(2, 2, "from age at date of death. Actual");
  screen.PrintAt(3, 2, "date of birth may vary by a day");
  screen.PrintAt(4, 2, "or so because of the way age was");
  screen.PrintAt(5, 2, "originally figured.");
  screen.PrintAt(7, 2, "Enter dates died and age at death:");
  // Rows 1 to 3 take the date of death and rows 4 to 6 the age, so the box stays open across both.
  screen.OpenInputBox(12, 6);
  const CalendarDate death = EnterDate(screen, 12);
  CalendarDate birth;
  // Only the age is asked again; the date of death stands. The limit on years is not enough alone:
  // death on 5 January 1000 at 999 years and 1 month gives December of year 0, which the test on
  // birth.year catches.
  for (;;) {
    AgeAtDeath age;
    // No one is older than the calendar: an age reaching back past the year 1 is refused.
    age.years = ReadDatePart(screen, 4, "Number of years old: ", 0, death.year - 1);
    age.months = static_cast<int>(ReadDatePart(screen, 5, "Number of months old: ", 0, 11));
    age.days = static_cast<int>(ReadDatePart(screen, 6, "Number of days old: ", 0, 30));
    birth = BirthFromAge(death, age);
    if (birth.year >= 1) break;
    InvalidDate(screen);
  }
  screen.CloseWindow();
  OpenResultWindow(screen, 4);
  // NumText brings its own leading space, hence the single " " before the month name: "Person was
  // born 15 March 1808".
  screen.PrintCentred(1, "Person was born" + NumText(birth.day) + " " +
                             std::string(MonthName(birth.month)) + NumText(birth.year));
  screen.PrintCentred(2, std::string("That date falls on a ") +
                             std::string(Weekday(birth.day, birth.month, birth.year)));
  // EnterDate looked only at the year of death. Someone who died in 1790 aged 50 was born about
  // 1740, so the birth year needs its own test.
  if (birth.year < kFirstNewStyleYear) OldStyleNotice(screen);
}

void DateInformation(Screen& screen) {
  ReferenceScreen(
      screen, 2, 9, 21, 61, " Old Style & New Style Dates ",
      {
          "A birth date worked out here for a year before 1752 may",
          "not be the date the family wrote down. On 2 September 1752",
          "Britain and her colonies left the Julian calendar for the",
          "Gregorian one: the next day was 14 September, so 11 days",
          "were dropped from the calendar.",
          "",
          "Until then the year began on 25 March, Lady Day: March was",
          "the first month and February the twelfth, so 24 March 1731",
          "was followed by 25 March 1732.",
          "",
          "Dates between 1 January and 24 March were therefore often",
          "written with double dating, as 10 February 1731/32: the",
          "old year first, the new year after the stroke.",
          "",
          "Many people moved their birthdays by the 11 lost days, so",
          "a man born 11 February 1731/32 kept 22 February 1732.",
          "",
          "Dates before the change are called Old Style (O.S.); dates",
          "after it, or adjusted to it, are New Style (N.S.).",
      });
}

}  // namespace ancalc
