// What the date routines take from the settings block and the clock. The owner (the settings
// module and the frame) fills one of these; nothing here reads a global.
#pragma once

namespace kscrib {

struct CalendarDay {
  int year = 1980;
  int month = 1;
  int day = 1;
};

struct DateSettings {
  // Display format 0..10: 0/1 "8 Jul 1946", 2/3 "Jul 8 1946", 4/5 "Jul 8, 1946",
  // 6/7 "8Jul1946" (odd formats in upper case), 8/9/10 "7/8/1946" with numericSeparator.
  int displayFormat = 0;
  char numericSeparator = '/';
  // Dates before this year get the BEFORE alert (1000..1900 in steps of 100).
  int alertYear = 1700;
  // The year read from the system clock at start-up: later dates get the AFTER alert.
  int clockYear = 1980;
  // Today's date, stored for the living qualifier typed alone.
  CalendarDay today;
};

inline constexpr int kDateFormatCount = 11;

// The separator a numeric format uses by default: "/", "-" or a space.
char DefaultNumericSeparator(int displayFormat);

// The "+" and "-" keys of the option screen: the alert year moves by 100 within 1000..1900
// and wraps at either end.
int RaiseAlertYear(int alertYear);
int LowerAlertYear(int alertYear);

}  // namespace kscrib
