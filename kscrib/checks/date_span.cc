/*
 * Turns a stored date into the first and last day it may stand for, on a plain count of days, so
 * that dates of different forms compare as integers. SpanOf first finds the days the written date
 * covers, then lets the qualifier widen or open that span. Its year steps go through AddMonths,
 * which splits a day number with CivilOf and joins it again with DayNumber, so those two must
 * change together.
 */
#include "kscrib/checks/date_span.h"

#include <algorithm>

namespace kscrib {

namespace {

// The last year whose 1 Jan to 24 Mar is shown with a dual year, and the codes of those days.
constexpr int kLastDualYear = 1752;
// A code is month * 33 + day: 33 is January without a day, 123 is 24 March (3 * 33 + 24). March
// without a day, 99, falls inside too.
constexpr int kFirstDualCode = 33, kLastDualCode = 123;

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

struct Civil {
  int year, month, day;
};

// The inverse of DayNumber.
Civil CivilOf(int n) {
  // Division truncates toward zero, so a negative n is shifted first to round down: n = -1 gives
  // era -1 and doe 146096, the last day of that 400-year block.
  const int era = (n >= 0 ? n : n - 146096) / 146097;
  const int doe = n - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int day = doy - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  return Civil{yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int Clamp(int year, int month, int day) {
  return DayNumber(year, month, std::min(day, DaysInMonth(year, month)));
}

}  // namespace

int DayNumber(int year, int month, int day) {
  // January and February count with the year before, which puts a leap day at the end of the
  // counted year, where it shifts no other month.
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = year - era * 400;
  const int doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

int AddMonths(int day, int months) {
  // Bounded tests the open ends for equality, so they must come back unchanged.
  if (day <= kFarPast || day >= kFarFuture) return day;
  const Civil c = CivilOf(day);
  const int total = c.year * 12 + (c.month - 1) + months;
  const int year = total >= 0 ? total / 12 : -((-total + 11) / 12);
  const int month = total - year * 12 + 1;
  return Clamp(year, month, c.day);
}

std::optional<DateSpan> SpanOf(const StoredDate& date, DateRole role,
                               const DateSpanOptions& options) {
  if (IsEmptyDate(date) || date.IsTextDate()) return std::nullopt;
  const DateFields f = DecodeDate(date);
  if (f.year < kMinDateYear || f.year > kMaxDateYear) return std::nullopt;
  DateSpan s;
  if (f.qualifier == DateQualifier::kRange) {
    s.earliest = DayNumber(f.year, 1, 1);
    s.latest = DayNumber(f.year + f.span, 12, 31);
  } else if (f.yearOnly) {
    s.earliest = DayNumber(f.year, 1, 1);
    s.latest = DayNumber(f.year, 12, 31);
  } else if (f.day == 0) {
    s.earliest = DayNumber(f.year, f.month, 1);
    s.latest = DayNumber(f.year, f.month, DaysInMonth(f.year, f.month));
  } else {
    s.earliest = s.latest = Clamp(f.year, f.month, f.day);
  }
  // This comes before the qualifier is applied, so circa 5 Jan 1700 with five years reaches back
  // to 5 Jan 1694, not 1695.
  if (f.qualifier != DateQualifier::kRange && f.year <= kLastDualYear && f.code >= kFirstDualCode &&
      f.code <= kLastDualCode && f.year > kMinDateYear) {
    s.earliest = AddYears(s.earliest, -1);
  }
  switch (f.qualifier) {
    case DateQualifier::kExact:
    case DateQualifier::kRange:
      break;
    case DateQualifier::kBefore:
      s = DateSpan{kFarPast, s.earliest - 1};
      break;
    case DateQualifier::kAfter:
      s = DateSpan{s.latest + 1, kFarFuture};
      break;
    case DateQualifier::kCirca:
    case DateQualifier::kUncertain:
      s = DateSpan{AddYears(s.earliest, -options.circaYears),
                   AddYears(s.latest, options.circaYears)};
      break;
    case DateQualifier::kRoughly:
      s = DateSpan{AddYears(s.earliest, -options.roughlyYears),
                   AddYears(s.latest, options.roughlyYears)};
      break;
    case DateQualifier::kLiving:
      // The whole written date counts as possible: living 1850 allows a death from 1 Jan 1850 and
      // a birth up to 31 Dec 1850.
      if (role == DateRole::kDeath) return DateSpan{s.earliest, kFarFuture};
      if (role == DateRole::kBirth) return DateSpan{kFarPast, s.latest};
      return std::nullopt;
  }
  return s;
}

}  // namespace kscrib
