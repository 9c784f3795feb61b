// Calendar reckoning for the date routines: Gregorian leap years and month lengths, the
// weekday of a date, month names from typed text, and a birth date worked back from an age.
#pragma once

#include <cstdint>
#include <string_view>

namespace ancalc {

struct CalendarDate {
  int day = 1;
  int month = 1;  // 1-12
  int64_t year = 2000;
  bool operator==(const CalendarDate&) const = default;
};

struct AgeAtDeath {
  int64_t years = 0;
  int months = 0;  // 0-11
  int days = 0;    // 0-30
};

bool IsLeapYear(int64_t year);
int MonthLength(int month, int64_t year);
std::string_view MonthName(int month);

// 0 = Sunday .. 6 = Saturday, in the Gregorian calendar (applied backwards before 1753).
int WeekdayNumber(int day, int month, int64_t year);
std::string_view Weekday(int day, int month, int64_t year);

// The month whose name starts with the first three characters of text, compared exactly
// ("Jan", "Janvier"); 0 when none does.
int MonthFromText(std::string_view text);

// False for a day too large for its month regardless of the year (30 February, 31 April).
bool DayFitsMonth(int day, int month);

// The birth date from a date of death and the age at death, borrowing days and months the
// way ages on old records were counted.
CalendarDate BirthFromAge(const CalendarDate& death, const AgeAtDeath& age);

// Dates before this year may be Old Style (Julian) dates.
inline constexpr int64_t kFirstNewStyleYear = 1753;

}  // namespace ancalc
