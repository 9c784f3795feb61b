/*
 * Checks date text in two ways. Tables compare full, compact and edit text with literal results,
 * including text dates, the fixed column and damaged values. A long sweep then formats dates as
 * edit text and parses them back, needing the same bytes, which ties the formatter to the parser:
 * a change to one that the other does not follow fails there.
 */
#include "kscrib/dates/format_date.h"

#include <gtest/gtest.h>

#include "kscrib/dates/map_text_dates.h"
#include "kscrib/dates/parse_date.h"

namespace kscrib {
namespace {

using Q = DateQualifier;

// A separator of 0 picks the format's own, so Format(9) uses a dash, while Format(8, 'x') carries
// the x to the formatter unchanged.
DateSettings Format(int format, char separator = 0) {
  DateSettings s;
  s.displayFormat = format;
  s.numericSeparator = separator ? separator : DefaultNumericSeparator(format);
  return s;
}

struct ModeCase {
  StoredDate date;
  int format;
  const char* full;
  const char* compact;
  const char* edit;
};

TEST(FormatDate, StandardDatesInEachMode) {
  // Neighbouring dates fix the limits of the dual year: 24 and 25 March 1700, and 1 January of
  // 1752 and of 1753.
  const ModeCase cases[] = {
      {EncodeDate(1946, 7, 8, Q::kExact), 0, "8 Jul 1946", "8 Jul 1946", "8 Jul 1946"},
      {EncodeDate(1946, 7, 8, Q::kBefore), 0, "before 8 Jul 1946", "b 8 Jul 1946",
       "b 8 Jul 1946"},
      // Compact letters lose their space once the date passes 10 characters.
      {EncodeDate(1946, 7, 12, Q::kCirca), 0, "circa 12 Jul 1946", "c12 Jul 1946",
       "c 12 Jul 1946"},
      {EncodeDate(1850, 0, 0, Q::kUncertain), 0, "1850(?)", "1850?", "? 1850"},
      {EncodeDate(1850, 0, 0, Q::kLiving), 0, "living 1850", "L 1850", "L 1850"},
      {EncodeDate(1850, 0, 0, Q::kRoughly), 0, "roughly 1850", "r 1850", "r 1850"},
      {EncodeDate(1850, 0, 0, Q::kAfter), 0, "after 1850", "a 1850", "a 1850"},
      {EncodeDate(1850, 7, 0, Q::kAfter), 0, "after Jul 1850", "a Jul 1850", "a Jul 1850"},
      {EncodeRange(1850, 10), 0, "1850 to 1860", "1850 to 1860", "- 1850-1860"},
      {EncodeDate(46, 0, 0, Q::kExact), 0, "46", "46", "46"},
      // The dual year before 1753, in full mode only.
      {EncodeDate(1700, 2, 10, Q::kExact), 0, "10 Feb 1699/0", "10 Feb 1700", "10 Feb 1700"},
      {EncodeDate(1700, 3, 24, Q::kExact), 0, "24 Mar 1699/0", "24 Mar 1700", "24 Mar 1700"},
      {EncodeDate(1700, 3, 0, Q::kExact), 0, "Mar 1699/0", "Mar 1700", "Mar 1700"},
      {EncodeDate(1700, 1, 0, Q::kAfter), 0, "after Jan 1699/0", "a Jan 1700", "a Jan 1700"},
      {EncodeDate(1752, 1, 1, Q::kExact), 0, "1 Jan 1751/2", "1 Jan 1752", "1 Jan 1752"},
      {EncodeDate(1753, 1, 1, Q::kExact), 0, "1 Jan 1753", "1 Jan 1753", "1 Jan 1753"},
      {EncodeDate(1700, 3, 25, Q::kExact), 0, "25 Mar 1700", "25 Mar 1700", "25 Mar 1700"},
      {EncodeDate(1700, 0, 0, Q::kExact), 0, "1700", "1700", "1700"},
      {EncodeRange(1650, 50), 0, "1650 to 1700", "1650 to 1700", "- 1650-1700"},
      // Upper-case formats convert the date, not the qualifier word.
      {EncodeDate(1946, 7, 8, Q::kBefore), 1, "before 8 JUL 1946", "b 8 JUL 1946",
       "b 8 JUL 1946"},
      // Format 4 drops the space after the comma in compact mode.
      {EncodeDate(1946, 9, 12, Q::kBefore), 4, "before Sep 12, 1946", "bSep 12,1946",
       "b Sep 12, 1946"},
      {EncodeDate(1946, 7, 0, Q::kExact), 4, "Jul, 1946", "Jul,1946", "Jul, 1946"},
      {EncodeDate(1946, 7, 8, Q::kUncertain), 5, "JUL 8, 1946(?)", "JUL 8,1946?",
       "? JUL 8, 1946"},
      {EncodeDate(1946, 0, 0, Q::kExact), 8, "1946", "1946", "1946"},
  };
  MapTextDates texts;
  for (const ModeCase& c : cases) {
    DateSettings s = Format(c.format);
    EXPECT_EQ(FormatDate(c.date, DateMode::kFull, s, texts), c.full);
    EXPECT_EQ(FormatDate(c.date, DateMode::kCompact, s, texts), c.compact);
    EXPECT_EQ(FormatDate(c.date, DateMode::kEdit, s, texts), c.edit);
  }
}

TEST(FormatDate, ElevenDisplayFormats) {
  // Each format appears with a day and with the month alone, since the two use separate layouts.
  struct {
    int format;
    const char* day;
    const char* month;
  } cases[] = {
      {0, "8 Jul 1946", "Jul 1946"}, {1, "8 JUL 1946", "JUL 1946"},
      {2, "Jul 8 1946", "Jul 1946"}, {3, "JUL 8 1946", "JUL 1946"},
      {4, "Jul 8, 1946", "Jul, 1946"}, {5, "JUL 8, 1946", "JUL, 1946"},
      {6, "8Jul1946", "Jul1946"},    {7, "8JUL1946", "JUL1946"},
      {8, "7/8/1946", "7/1946"},     {9, "7-8-1946", "7-1946"},
      {10, "7 8 1946", "7 1946"},
  };
  for (const auto& c : cases) {
    DateSettings s = Format(c.format);
    EXPECT_EQ(FormatStandardDate(EncodeDate(1946, 7, 8, Q::kExact), DateMode::kFull, s), c.day);
    EXPECT_EQ(FormatStandardDate(EncodeDate(1946, 7, 0, Q::kExact), DateMode::kFull, s),
              c.month);
  }
  // The numeric separator is stored beside the format; one the parser cannot read back
  // falls back to the format's own.
  EXPECT_EQ(FormatStandardDate(EncodeDate(1946, 7, 8, Q::kExact), DateMode::kFull,
                               Format(8, '.')),
            "7.8.1946");
  EXPECT_EQ(FormatStandardDate(EncodeDate(1946, 7, 8, Q::kExact), DateMode::kFull,
                               Format(8, 'x')),
            "7/8/1946");
  // A damaged format number shows format 0.
  EXPECT_EQ(FormatStandardDate(EncodeDate(1946, 7, 8, Q::kExact), DateMode::kFull, Format(99)),
            "8 Jul 1946");
}

TEST(FormatDate, TextDatesAndColumns) {
  MapTextDates texts;
  StoredDate shortText = StoredDate::TextDate(texts.AddText("about 1850"));
  StoredDate longText = StoredDate::TextDate(texts.AddText("in the spring of 1850"));
  // No text is stored under 77, so reading it gives the empty text.
  StoredDate dangling = StoredDate::TextDate(77);
  DateSettings s = Format(0);
  EXPECT_EQ(FormatDate(shortText, DateMode::kFull, s, texts), "about 1850");
  EXPECT_EQ(FormatDate(longText, DateMode::kEdit, s, texts), "in the spring of 1850");
  EXPECT_EQ(FormatDate(longText, DateMode::kCompact, s, texts), "in the spri+");
  EXPECT_EQ(FormatDate(dangling, DateMode::kFull, s, texts), "");
  EXPECT_EQ(FormatDate(StoredDate{}, DateMode::kFull, s, texts), "");

  EXPECT_EQ(FormatDateColumn(EncodeDate(1946, 7, 8, Q::kExact), s, texts), "  8 Jul 1946");
  EXPECT_EQ(FormatDateColumn(StoredDate{}, s, texts), std::string(12, ' '));
  EXPECT_EQ(FormatDateColumn(longText, s, texts), "in the spri+");
  // Sep 12,1946 is 11 characters, so the r joins on without a blank and the column is exactly
  // full.
  EXPECT_EQ(FormatDateColumn(EncodeDate(1946, 9, 12, Q::kRoughly), Format(4), texts),
            "rSep 12,1946");
}

TEST(FormatDate, DamagedValuesShowWithoutFault) {
  // Codes no entry makes (month 13 to 15, day codes below January) read as the year alone.
  DateSettings s = Format(0);
  for (uint32_t code : {0u, 5u, 430u, 511u}) {
    // The year sits above the low 12 bits and the code in the nine bits above the lowest three.
    // Even 511 gives 511 * 8 + 3 = 4091, below 4096, so the year is not disturbed.
    StoredDate d = StoredDate::FromValue(1900u * 4096 + code * 8 + 3);
    EXPECT_EQ(FormatStandardDate(d, DateMode::kFull, s), "1900") << code;
  }
  // All 24 bits are set; the test asks only that the text stays within 23 characters.
  StoredDate high{{0xFF, 0xFF, 0xFF}};
  EXPECT_LE(FormatStandardDate(high, DateMode::kFull, s).size(), kMaxDateText);
}

// Every standard date, in the display formats: the edit text parses back to the same bytes.
// Every year-only and month-only code is taken with every qualifier and every day with one
// qualifier in turn; the formats rotate over them, and a few years go through every format
// day by day. Formats 6 and 7 run day, month and year together, which the parser can split
// only when the year has four digits.
TEST(FormatDate, EditTextParsesBackToTheSameDate) {
  // check compares only the standard flag and the bytes, so alerts from the parser do not matter
  // here.
  DateSettings parseSettings;
  parseSettings.alertYear = 1000;
  parseSettings.clockYear = 2047;
  // kRange is absent because ranges are made by EncodeRange in a loop of their own.
  const Q qualifiers[] = {Q::kBefore, Q::kUncertain, Q::kCirca, Q::kExact,
                          Q::kLiving, Q::kRoughly,   Q::kAfter};
  DateSettings formats[kDateFormatCount];
  for (int f = 0; f < kDateFormatCount; ++f) formats[f] = Format(f);
  int seen[kDateFormatCount] = {};

  // The assertions return from this lambda only, so after a failure the loops go on with the next
  // date.
  auto check = [&](const StoredDate& d, int format) {
    // Formats 6 and 7 become 0 and 1, which keep the order and the case but put blanks between the
    // parts.
    if (DecodeDate(d).year < 1000 && (format == 6 || format == 7)) format -= 6;
    ++seen[format];
    std::string text = FormatStandardDate(d, DateMode::kEdit, formats[format]);
    ParsedDate p = ParseDate(text, parseSettings);
    ASSERT_TRUE(p.standard) << "format " << format << ": \"" << text << '"';
    ASSERT_EQ(p.date.bytes, d.bytes) << "format " << format << ": \"" << text << '"';
  };
  auto lastDay = [](int year, int month) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
  };

  int turn = 0;
  // The counter does not restart with a year or month, so successive dates go through formats 0 to
  // 10 in turn.
  auto next = [&] { return turn++ % kDateFormatCount; };
  for (int year = kMinDateYear; year <= kMaxDateYear; ++year) {
    for (Q q : qualifiers) check(EncodeDate(year, 0, 0, q), next());
    for (int month = 1; month <= 12; ++month) {
      for (Q q : qualifiers) check(EncodeDate(year, month, 0, q), next());
      for (int day = 1; day <= lastDay(year, month); ++day) {
        // Successive days take successive qualifiers, and the same day shifts by one from year to
        // year: 8 Jul 1946 sums to 1961, remainder 1, which picks kUncertain.
        check(EncodeDate(year, month, day, qualifiers[(year + month + day) % 7]), next());
      }
    }
    // Spans are sampled at 1, 80, 159 and so on; the second condition keeps the end year in range,
    // so the last year gets no range.
    for (int span = 1; span <= kMaxRangeSpan && year + span <= kMaxDateYear; span += 79) {
      check(EncodeRange(year, span), next());
    }
  }
  // These years lie on both sides of the four-digit limit and of the 1753 change, and include a
  // common and a leap century year, 1900 and 2000.
  for (int year : {1, 999, 1000, 1752, 1753, 1900, 2000, 2047}) {
    for (int format = 0; format < kDateFormatCount; ++format) {
      for (int month = 1; month <= 12; ++month) {
        // Day 0 stands for the month without a day.
        for (int day = 0; day <= lastDay(year, month); ++day) {
          check(EncodeDate(year, month, day, qualifiers[day % 7]), format);
        }
      }
    }
  }
  // Formats 6 and 7 get fewer dates, as years below 1000 are counted under 0 and 1; the floor
  // catches loops that stop covering the range.
  for (int f = 0; f < kDateFormatCount; ++f) EXPECT_GT(seen[f], 40000) << f;
}

}  // namespace
}  // namespace kscrib
