/*
 * Checks the day arithmetic first and then the spans built on it. Expected ends are written as
 * calendar days and turned into numbers by DayNumber itself, so a fault there could cancel out in
 * the span cases; the first test guards against that by comparing differences with known day
 * counts.
 */
#include "kscrib/checks/date_span.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

int Day(int y, int m, int d) { return DayNumber(y, m, d); }

TEST(DateSpanTest, DayNumbersCountDays) {
  EXPECT_EQ(Day(1850, 3, 1) - Day(1850, 2, 28), 1);
  EXPECT_EQ(Day(1852, 3, 1) - Day(1852, 2, 28), 2);
  // 1900 is no leap year although 4 divides it, while 2000 is one because 400 does; these two
  // lines cover the century terms of DayNumber.
  EXPECT_EQ(Day(1901, 1, 1) - Day(1900, 1, 1), 365);
  EXPECT_EQ(Day(2001, 1, 1) - Day(2000, 1, 1), 366);
  // February 1850 has no day 31, so the day is cut to the 28th instead of running on into March.
  EXPECT_EQ(AddMonths(Day(1850, 1, 31), 1), Day(1850, 2, 28));
  EXPECT_EQ(AddMonths(Day(1850, 11, 15), 10), Day(1851, 9, 15));
  EXPECT_EQ(AddYears(Day(1852, 2, 29), 1), Day(1853, 2, 28));
  // The month total is 5 * 12 + 2 - 70 = -8, which must round down to year -1 and leave month 5;
  // truncation would give year 0 and a month below 1.
  EXPECT_EQ(AddMonths(Day(5, 3, 1), -70), Day(-1, 5, 1));
  EXPECT_EQ(AddYears(kFarPast, 5), kFarPast);
  EXPECT_EQ(AddYears(kFarFuture, -5), kFarFuture);
}

TEST(DateSpanTest, EachFormOfDateCountsAsItsDays) {
  // Set here rather than taken from the defaults, so that the expected circa and roughly days rest
  // on 5 and 10 alone.
  const DateSpanOptions options{5, 10};
  const struct {
    StoredDate date;
    DateRole role;
    int earliest, latest;
  } kCases[] = {
      {EncodeDate(1850, 7, 8, DateQualifier::kExact), DateRole::kOther, Day(1850, 7, 8),
       Day(1850, 7, 8)},
      {EncodeDate(1850, 2, 0, DateQualifier::kExact), DateRole::kOther, Day(1850, 2, 1),
       Day(1850, 2, 28)},
      {EncodeDate(1850, 0, 0, DateQualifier::kExact), DateRole::kOther, Day(1850, 1, 1),
       Day(1850, 12, 31)},
      {EncodeRange(1849, 2), DateRole::kOther, Day(1849, 1, 1), Day(1851, 12, 31)},
      {EncodeDate(1850, 0, 0, DateQualifier::kCirca), DateRole::kOther, Day(1845, 1, 1),
       Day(1855, 12, 31)},
      {EncodeDate(1850, 0, 0, DateQualifier::kUncertain), DateRole::kOther, Day(1845, 1, 1),
       Day(1855, 12, 31)},
      {EncodeDate(1850, 6, 0, DateQualifier::kRoughly), DateRole::kOther, Day(1840, 6, 1),
       Day(1860, 6, 30)},
      {EncodeDate(1850, 0, 0, DateQualifier::kBefore), DateRole::kOther, kFarPast,
       Day(1849, 12, 31)},
      {EncodeDate(1850, 7, 0, DateQualifier::kAfter), DateRole::kOther, Day(1850, 8, 1),
       kFarFuture},
      {EncodeDate(1850, 0, 0, DateQualifier::kAfter), DateRole::kOther, Day(1851, 1, 1),
       kFarFuture},
      {EncodeDate(1850, 0, 0, DateQualifier::kLiving), DateRole::kDeath, Day(1850, 1, 1),
       kFarFuture},
      {EncodeDate(1850, 0, 0, DateQualifier::kLiving), DateRole::kBirth, kFarPast,
       Day(1850, 12, 31)},
      // The dual year: 1 Jan to 24 Mar before 1753 may be either year.
      {EncodeDate(1700, 2, 10, DateQualifier::kExact), DateRole::kOther, Day(1699, 2, 10),
       Day(1700, 2, 10)},
      {EncodeDate(1700, 3, 0, DateQualifier::kExact), DateRole::kOther, Day(1699, 3, 1),
       Day(1700, 3, 31)},
      {EncodeDate(1700, 3, 25, DateQualifier::kExact), DateRole::kOther, Day(1700, 3, 25),
       Day(1700, 3, 25)},
      {EncodeDate(1753, 2, 10, DateQualifier::kExact), DateRole::kOther, Day(1753, 2, 10),
       Day(1753, 2, 10)},
      {EncodeDate(1700, 0, 0, DateQualifier::kExact), DateRole::kOther, Day(1700, 1, 1),
       Day(1700, 12, 31)},
      {EncodeDate(1700, 1, 5, DateQualifier::kCirca), DateRole::kOther, Day(1694, 1, 5),
       Day(1705, 1, 5)},
  };
  for (const auto& c : kCases) {
    const auto span = SpanOf(c.date, c.role, options);
    // A missing span ends the whole test, because the lines below dereference it. The cases have
    // no names, so the stored value in the message tells which one failed.
    ASSERT_TRUE(span.has_value()) << c.date.Value();
    EXPECT_EQ(span->earliest, c.earliest) << c.date.Value();
    EXPECT_EQ(span->latest, c.latest) << c.date.Value();
  }
}

TEST(DateSpanTest, TextEmptyAndLivingEventsHaveNoSpan) {
  const DateSpanOptions options;
  EXPECT_FALSE(SpanOf(StoredDate{}, DateRole::kBirth, options));
  EXPECT_FALSE(SpanOf(StoredDate::TextDate(3), DateRole::kBirth, options));
  // The same date has a span as a birth or a death; the role alone makes the difference here.
  EXPECT_FALSE(SpanOf(EncodeDate(1850, 0, 0, DateQualifier::kLiving), DateRole::kOther, options));
  // A damaged code beyond December reads as the year.
  const auto span =
      SpanOf(StoredDate::FromValue(1850u * 4096 + 440u * 8 + 3), DateRole::kOther, options);
  // The code 440 is 13 * 33 + 11, past 31 December at 12 * 33 + 31 = 427, and must still give a
  // span rather than index a thirteenth month.
  ASSERT_TRUE(span);
  EXPECT_EQ(span->earliest, Day(1850, 1, 1));
}

}  // namespace
}  // namespace kscrib
