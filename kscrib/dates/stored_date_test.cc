#include "kscrib/dates/stored_date.h"

#include <gtest/gtest.h>

#include <vector>

#include "kscrib/dates/parse_date.h"

namespace kscrib {
namespace {

using Q = DateQualifier;

TEST(StoredDate, EmptySameAndTextDates) {
  StoredDate empty;
  EXPECT_TRUE(IsEmptyDate(empty));
  StoredDate text = StoredDate::TextDate(0x1234);
  EXPECT_EQ(text.bytes, (std::array<uint8_t, 3>{0x34, 0x12, 0x80}));
  EXPECT_TRUE(text.IsTextDate());
  EXPECT_EQ(TextRecordOf(text), 0x1234);
  EXPECT_FALSE(IsEmptyDate(text));
  EXPECT_TRUE(SameDate(text, StoredDate::TextDate(0x1234)));
  EXPECT_FALSE(SameDate(text, StoredDate::TextDate(0x1235)));
  // Only 0x80 exactly marks a text date.
  StoredDate notText{{0x34, 0x12, 0x81}};
  EXPECT_FALSE(notText.IsTextDate());
  EXPECT_EQ(TextRecordOf(notText), 0);
  uint8_t raw[3];
  text.Encode(raw);
  EXPECT_TRUE(SameDate(StoredDate::Decode(raw), text));
}

TEST(StoredDate, DecodesWhatItEncodes) {
  DateFields f = DecodeDate(EncodeDate(1850, 7, 0, Q::kAfter));
  EXPECT_EQ(f.year, 1850);
  EXPECT_EQ(f.month, 7);
  EXPECT_EQ(f.day, 0);  // the after-month day 32 reads as no day
  EXPECT_FALSE(f.yearOnly);
  f = DecodeDate(EncodeDate(1850, 0, 0, Q::kAfter));
  EXPECT_TRUE(f.yearOnly);
  EXPECT_EQ(f.qualifier, Q::kAfter);
  f = DecodeDate(EncodeRange(2000, 47));
  EXPECT_EQ(f.year, 2000);
  EXPECT_EQ(f.span, 47);
  EXPECT_EQ(f.qualifier, Q::kRange);
  f = DecodeDate(EncodeDate(2047, 12, 31, Q::kRoughly));
  EXPECT_EQ(f.year, 2047);
  EXPECT_EQ(f.month, 12);
  EXPECT_EQ(f.day, 31);
  EXPECT_EQ(f.qualifier, Q::kRoughly);
}

// Read as 24-bit numbers, dates typed in calendar order come out in increasing order: year,
// then month and day, then qualifier; the year alone first, then each month alone before its
// days, the after codes last in their month and year.
TEST(StoredDate, ValuesOrderAsTheCalendar) {
  DateSettings s;
  s.alertYear = 1000;
  s.clockYear = 2047;
  const char* letters[] = {"B ", "? ", "C ", "", "L ", "R ", "A "};
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<std::string> texts;
  for (int year : {1, 2, 46, 1752, 1753, 1850, 1900, 2000, 2046, 2047}) {
    std::string y = std::to_string(year);
    for (int q = 0; q < 6; ++q) texts.push_back(std::string(letters[q]) + y);
    for (int m = 0; m < 12; ++m) {
      std::string my = std::string(months[m]) + " " + y;
      for (int q = 0; q < 6; ++q) texts.push_back(letters[q] + my);
      for (int day = 1; day <= 31; ++day) {
        std::string full = std::to_string(day) + " " + my;
        if (!ParseDate(full, s).standard) continue;  // no such day in this month
        for (const char* l : letters) texts.push_back(l + full);
      }
      texts.push_back("A " + my);
    }
    texts.push_back("A " + y);
  }
  uint32_t previous = 0;
  std::string previousText = "(start)";
  for (const std::string& t : texts) {
    ParsedDate p = ParseDate(t, s);
    ASSERT_TRUE(p.standard) << t;
    ASSERT_GT(p.date.Value(), previous) << t << " after " << previousText;
    previous = p.date.Value();
    previousText = t;
  }
  // The cases named for the after codes.
  auto v = [&](const char* t) { return ParseDate(t, s).date.Value(); };
  EXPECT_GT(v("A 1850"), v("31 Dec 1850"));
  EXPECT_LT(v("A 1850"), v("1851"));
  EXPECT_GT(v("A Jul 1850"), v("A 31 Jul 1850"));
  EXPECT_LT(v("A Jul 1850"), v("B 1 Aug 1850"));
}

TEST(StoredDate, Validity) {
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_TRUE(IsValidDate(1600, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_FALSE(IsValidDate(1904, 2, 30));
  EXPECT_FALSE(IsValidDate(1904, 6, 31));
  EXPECT_FALSE(IsValidDate(1904, 0, 5));
  EXPECT_FALSE(IsValidDate(0, 0, 0));
  EXPECT_FALSE(IsValidDate(2048, 0, 0));
  EXPECT_TRUE(IsValidDate(2047, 12, 31));
}

}  // namespace
}  // namespace kscrib
