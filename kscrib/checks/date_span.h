// Folder kscrib/checks/ (library kscrib_checks): the data checks over the reports' read-only
// view of the database, the calculation apart from the text the command line prints.
//
// DateSpan: what a stored date means as days. A date counts as every day it may stand for:
//   exact day                 that day
//   month and year            every day of the month
//   year                      every day of the year
//   range 1849 to 1851        1 Jan 1849 .. 31 Dec 1851
//   dual year (before 1753, 1 Jan to 24 Mar, or those months): the stored year and the year
//                             before it ("10 Feb 1699/0" is 10 Feb 1699 .. 10 Feb 1700)
//   circa, uncertain (?)      the date widened by DateSpanOptions::circaYears either side
//   roughly                   the date widened by DateSpanOptions::roughlyYears either side
//   before X                  every day before X; after X: every day after X
//   living X                  a death on or after X, a birth on or before X; any other
//                             event: no span (it says when the person lived, not when the
//                             event was)
// An empty date and a text date have no span: they take part in no comparison.
#pragma once

#include <optional>

#include "kscrib/dates/stored_date.h"

namespace kscrib {

// Days counted from 1 March of the year 0 of the Gregorian calendar run backwards; only
// differences and order matter.
inline constexpr int kFarPast = -100'000'000;
inline constexpr int kFarFuture = 100'000'000;

int DayNumber(int year, int month, int day);
// The day n months (or years) after day (before it for a negative count), the day of the
// month kept where the month has it, else its last day. kFarPast and kFarFuture stay.
int AddMonths(int day, int months);
inline int AddYears(int day, int years) { return AddMonths(day, years * 12); }

struct DateSpanOptions {
  int circaYears = 5;
  int roughlyYears = 10;
};

enum class DateRole { kBirth, kDeath, kOther };

struct DateSpan {
  int earliest = kFarPast;
  int latest = kFarFuture;
  // Both ends are days (neither before nor after without end).
  bool Bounded() const { return earliest != kFarPast && latest != kFarFuture; }
};

std::optional<DateSpan> SpanOf(const StoredDate& date, DateRole role,
                               const DateSpanOptions& options);

}  // namespace kscrib
