#include "ancalc/dates.h"

#include <array>

namespace ancalc {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<std::string_view, 7> kWeekdays = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool IsLeapYear(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int month, int64_t year) {
  if (month < 1 || month > 12) return 31;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kMonthLengths[static_cast<size_t>(month - 1)];
}

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonths[static_cast<size_t>(month - 1)] : "";
}

int WeekdayNumber(int day, int month, int64_t year) {
  // Sakamoto's method: January and February count as months of the year before.
  static constexpr std::array<int, 12> kOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  const int64_t n = year + FloorDiv(year, 4) - FloorDiv(year, 100) + FloorDiv(year, 400) +
                    kOffsets[static_cast<size_t>((month - 1) % 12)] + day;
  return static_cast<int>(((n % 7) + 7) % 7);
}

std::string_view Weekday(int day, int month, int64_t year) {
  return kWeekdays[static_cast<size_t>(WeekdayNumber(day, month, year))];
}

int MonthFromText(std::string_view text) {
  if (text.size() < 3) return 0;
  for (size_t i = 0; i < kMonths.size(); ++i) {
    if (text.substr(0, 3) == kMonths[i].substr(0, 3)) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool DayFitsMonth(int day, int month) {
  if (month == 2) return day <= 29;
  if (month == 4 || month == 6 || month == 9 || month == 11) return day <= 30;
  return day <= 31;
}

CalendarDate BirthFromAge(const CalendarDate& death, const AgeAtDeath& age) {
  int64_t year = death.year - age.years;
  int month = death.month - age.months;
  int day = death.day - age.days;
  if (day < 1) --month;
  if (month < 1) {
    --year;
    month += 12;
  }
  if (day <= 0) {
    // The borrowed month counts 31 days unless it is a short month and the death month is
    // the one right after it; then it counts its own length.
    const bool shortMonth = month == 2 || month == 4 || month == 6 || month == 9 || month == 11;
    const bool deathRightAfter = death.month == month + 1;
    day += shortMonth && deathRightAfter ? MonthLength(month, year) : 31;
  }
  // A short February can leave the day still at or below zero (1 March less 30 days): borrow
  // the month before as well instead of showing a day that does not exist.
  if (day <= 0) {
    --month;
    if (month < 1) {
      --year;
      month += 12;
    }
    day += MonthLength(month, year);
  }
  if (day > MonthLength(month, year)) day = MonthLength(month, year);
  return CalendarDate{day, month, year};
}

}  // namespace ancalc
