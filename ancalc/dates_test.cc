/*
 * Checks the calendar reckoning in three ways: against the standard library's calendar over a long
 * run of days, against small tables of worked cases, and by sweeping death dates and ages for
 * results that are not real dates. The sweep proves only that a birth date exists, so the table of
 * worked cases is what fixes the borrowing rules.
 */
#include "ancalc/dates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ancalc {
namespace {

TEST(AncalcDates, WeekdayMatchesTheStandardCalendarForEveryDay) {
  // std::chrono's civil calendar is proleptic Gregorian, as the weekday routine is.
  using namespace std::chrono;
  // Covers the years 1000 to 9999, the same range the date entry accepts.
  for (sys_days d = sys_days{year{1000} / January / 1}; d <= sys_days{year{9999} / December / 31};
       d += days{1}) {
    const year_month_day ymd{d};
    // c_encoding counts from 0 for Sunday, as WeekdayNumber does, so the two compare directly.
    const int expected = static_cast<int>(weekday{d}.c_encoding());
    const int got = WeekdayNumber(static_cast<int>(static_cast<unsigned>(ymd.day())),
                                  static_cast<int>(static_cast<unsigned>(ymd.month())),
                                  static_cast<int>(ymd.year()));
    if (got != expected) {
      // FAIL leaves the test at the first wrong day; a broken formula would otherwise report a
      // failure for a great many of the more than three million days.
      FAIL() << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-"
             << static_cast<unsigned>(ymd.day());
    }
  }
  // The loop compares numbers only; these two lines also tie the numbers to the day names.
  EXPECT_EQ(Weekday(1, 1, 2000), "Saturday");
  EXPECT_EQ(Weekday(14, 9, 1752), "Thursday");
}

TEST(AncalcDates, LeapYearsAndMonthLengths) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(1752));
  EXPECT_FALSE(IsLeapYear(1753));
  EXPECT_EQ(MonthLength(2, 1900), 28);
  EXPECT_EQ(MonthLength(2, 2000), 29);
  EXPECT_EQ(MonthLength(9, 2000), 30);
  EXPECT_FALSE(DayFitsMonth(30, 2));
  // True although most years lack the day: DayFitsMonth knows no year, and callers must test for a
  // leap year themselves.
  EXPECT_TRUE(DayFitsMonth(29, 2));
  EXPECT_FALSE(DayFitsMonth(31, 11));
  EXPECT_TRUE(DayFitsMonth(31, 12));
}

TEST(AncalcDates, MonthsFromTheirFirstThreeLetters) {
  struct Case {
    const char* text;
    int month;
  };
  // Exactly three characters count, with case and spaces: "Sept" passes as "Sep", while " Jan" is
  // compared as " Ja" and fails.
  const Case cases[] = {{"Jan", 1},  {"Janvier", 1}, {"jan", 0}, {"JAN", 0}, {"Ja", 0},
                        {"", 0},     {"Sep", 9},     {"Sept", 9}, {"Dec", 12}, {" Jan", 0}};
  for (const Case& c : cases) EXPECT_EQ(MonthFromText(c.text), c.month) << c.text;
}

TEST(AncalcDates, BirthFromAgeBorrowsDaysAndMonths) {
  struct Case {
    CalendarDate death;
    AgeAtDeath age;
    CalendarDate birth;
  };
  // Dates are written day, month, year but ages years, months, days. In the last row, 1 - 30 gives
  // -29; February 2000 adds 29 to make 0, still no day, so January adds 31 and the result is 31
  // January.
  const Case cases[] = {
      // The last day of the shorter month.
      {{31, 3, 1900}, {0, 1, 0}, {28, 2, 1900}},
      // 31 days borrowed: February is not the month right before May.
      {{10, 5, 1900}, {0, 2, 15}, {26, 2, 1900}},
      // February's own 28 days borrowed, in the birth year's calendar.
      {{10, 3, 1800}, {30, 0, 15}, {23, 2, 1770}},
      {{10, 3, 1804}, {0, 0, 15}, {24, 2, 1804}},
      // April's 30 days borrowed before May.
      {{5, 5, 1900}, {0, 0, 10}, {25, 4, 1900}},
      // A month borrowed across the new year.
      {{5, 1, 1900}, {10, 0, 10}, {26, 12, 1889}},
      {{15, 2, 1900}, {1, 3, 0}, {15, 11, 1898}},
      // Plain subtraction.
      {{20, 6, 1850}, {42, 3, 5}, {15, 3, 1808}},
      // Short February cannot hold the borrowed days: January is borrowed too.
      {{1, 3, 1900}, {0, 0, 30}, {30, 1, 1900}},
      {{1, 3, 2000}, {0, 0, 30}, {31, 1, 2000}},
  };
  for (const Case& c : cases) {
    const CalendarDate b = BirthFromAge(c.death, c.age);
    EXPECT_EQ(b, c.birth) << c.death.day << "/" << c.death.month << "/" << c.death.year
                          << " gave " << b.day << "/" << b.month << "/" << b.year;
  }
}

// Death dates run through 1900 with an age of 3 years, so births fall in 1896 or 1897 and February
// is met both with 29 days and with 28.
TEST(AncalcDates, BirthFromAgeAlwaysGivesARealDate) {
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= MonthLength(month, 1900); ++day) {
      for (int m = 0; m <= 11; ++m) {
        for (int d = 0; d <= 30; ++d) {
          const CalendarDate b = BirthFromAge({day, month, 1900}, {3, m, d});
          ASSERT_GE(b.month, 1);
          ASSERT_LE(b.month, 12);
          ASSERT_GE(b.day, 1);
          ASSERT_LE(b.day, MonthLength(b.month, b.year));
        }
      }
    }
  }
}

}  // namespace
}  // namespace ancalc
