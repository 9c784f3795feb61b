/*
 * Feeds typed texts to ParseDate and compares the outcome with literal bytes, with a verdict that
 * the text is not a standard date, or with an alert string. The expected bytes are spelled out and
 * not built with EncodeDate, so a change to the stored layout fails here as well as a change to
 * the parsing rules. Settings supplies a fixed today and fixed year limits, so no result depends
 * on the machine's clock; a test that needs other limits changes its own copy.
 */
#include "kscrib/dates/parse_date.h"

#include <gtest/gtest.h>

#include <optional>

namespace kscrib {
namespace {

using Bytes = std::array<uint8_t, 3>;

// In the big table only a bare "L" reads today: 8 Jul 1980 with the living qualifier gives
// 0x7BC77C.
DateSettings Settings() {
  DateSettings s;
  s.alertYear = 1000;
  s.clockYear = 2026;
  s.today = {1980, 7, 8};
  return s;
}

struct TypedCase {
  const char* text;
  std::optional<Bytes> bytes;  // nullopt: a text date
};

TEST(ParseDate, TypedTextsGiveTheirThreeBytes) {
  // 1946 is 0x79A and sits above bit 12, giving 0x79A000. The year-only code 32 times 8, plus 3
  // for the exact qualifier, adds 0x103. The sum 0x79A103 is listed low byte first.
  const Bytes k1946 = {0x03, 0xA1, 0x79};
  // July without a day is code 7 * 33 = 231, and 231 * 8 + 3 = 0x73B.
  const Bytes kJul1946 = {0x3B, 0xA7, 0x79};
  // Day 8 raises the code to 239, and 239 * 8 + 3 = 0x77B.
  const Bytes k8Jul1946 = {0x7B, 0xA7, 0x79};
  // The run-together step also acts on spaced texts. "Jul 8 1946" merely gains doubled separators,
  // which are skipped, but "July 8 1946" splits into Jul, y, 8 and 1946, one field too many. A
  // month typed as 0 with no day is accepted and stored as the year alone.
  const TypedCase cases[] = {
      {"1946", k1946},
      {"Jul 1946", kJul1946},
      {"7/1946", kJul1946},
      {"jul 1946", kJul1946},
      {"Jul1946", kJul1946},
      {"8 Jul 1946", k8Jul1946},
      {"Jul 8 1946", k8Jul1946},
      {"Jul 8, 1946", k8Jul1946},
      {"jul 8 1946", k8Jul1946},
      {"JUL 8 1946", k8Jul1946},
      {"8Jul1946", k8Jul1946},
      {"8JUL1946", k8Jul1946},
      {"12Jul1946", Bytes{0x9B, 0xA7, 0x79}},
      {"7/8/1946", k8Jul1946},
      {"7-8-1946", k8Jul1946},
      {"7.8.1946", k8Jul1946},
      {"7 8 1946", k8Jul1946},
      {"7:8:1946", k8Jul1946},
      {"07/08/1946", k8Jul1946},
      {"8 Jul 1946.", k8Jul1946},  // trailing separators are not a field
      {"0/1946", k1946},
      {"0/0/1946", k1946},
      // Qualifiers: a letter and a space, in either case.
      {"b 1850", Bytes{0x00, 0xA1, 0x73}},
      {"B 1850", Bytes{0x00, 0xA1, 0x73}},
      {"c 8 Jul 1946", Bytes{0x7A, 0xA7, 0x79}},
      {"? 1850", Bytes{0x01, 0xA1, 0x73}},
      {"r 1850", Bytes{0x06, 0xA1, 0x73}},
      {"a Jul 1850", Bytes{0x3F, 0xA8, 0x73}},
      {"a 1850", Bytes{0x6F, 0xAD, 0x73}},
      {"L 1850", Bytes{0x04, 0xA1, 0x73}},
      {"L", Bytes{0x7C, 0xC7, 0x7B}},  // today, living
      {"l", Bytes{0x7C, 0xC7, 0x7B}},
      {"b Sep 12, 1946", Bytes{0xA8, 0xA9, 0x79}},
      // Ranges.
      {"- 1850 1860", Bytes{0x55, 0xA0, 0x73}},
      {"- 1850-1860", Bytes{0x55, 0xA0, 0x73}},
      {"- 1860 1850", std::nullopt},
      {"- 1850 1850", std::nullopt},
      {"- 1850 1931", std::nullopt},  // span 81
      {"- 1850", std::nullopt},
      {"- 1850 1860 1870", std::nullopt},  // the third year would be lost
      // Leap years and the lengths of months.
      {"29 Feb 1900", std::nullopt},
      {"29 Feb 2000", Bytes{0xFB, 0x02, 0x7D}},
      {"29 Feb 1904", Bytes{0xFB, 0x02, 0x77}},
      {"31 Apr 1900", std::nullopt},
      {"30 Feb 1904", std::nullopt},
      {"13/5/1946", std::nullopt},
      {"13/30/1946", std::nullopt},
      {"0/31/1946", std::nullopt},
      {"32 Jul 1946", std::nullopt},
      // Years.
      {"0", std::nullopt},
      {"2048", std::nullopt},
      {"8 Jul 0", std::nullopt},
      {"46", Bytes{0x03, 0xE1, 0x02}},
      {"31 Dec 2047", Bytes{0x5B, 0xFD, 0x7F}},
      {"1 Jan 1", Bytes{0x13, 0x11, 0x00}},
      {"99999999999999999999", std::nullopt},
      // Texts that only look like dates stay as typed.
      {"July 8 1946", std::nullopt},  // month word split after three letters
      {"8 July 1946", std::nullopt},
      {"Sept 1946", std::nullopt},
      {"B1850", std::nullopt},
      {"+1946", std::nullopt},
      {"8 Jul 1946 x", std::nullopt},
      {"about 1850", std::nullopt},
      {"Jul", std::nullopt},
      {"Jul Jul 1946", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"B", std::nullopt},
      {"\xCD\xCD", std::nullopt},
  };
  for (const TypedCase& c : cases) {
    ParsedDate p = ParseDate(c.text, Settings());
    EXPECT_EQ(p.standard, c.bytes.has_value()) << '"' << c.text << '"';
    // A failed EXPECT_EQ does not end the test, so both sides are checked again before the
    // optional is dereferenced.
    if (p.standard && c.bytes) {
      EXPECT_EQ(p.date.bytes, *c.bytes) << '"' << c.text << '"';
    }
  }
}

// A bare "L" takes its year from the settings and still passes through IsValidDate, so a clock at
// 2048, one past the last storable year, gives no standard date.
TEST(ParseDate, LivingTodayOutsideTheStoredYearsIsAText) {
  DateSettings s = Settings();
  s.today = {2048, 1, 1};
  EXPECT_FALSE(ParseDate("L", s).standard);
}

// Both limits are exclusive: 1700 and 1990 themselves give no alert. A range is judged by its
// first year alone, so 1980 to 2000 stays silent although it ends after the clock year.
TEST(ParseDate, AlertsBeforeTheAlertYearAndAfterTheClockYear) {
  DateSettings s = Settings();
  s.alertYear = 1700;
  s.clockYear = 1990;
  struct {
    const char* text;
    const char* alert;
  } cases[] = {
      {"46", "This date is BEFORE the year 1700."},
      {"1699", "This date is BEFORE the year 1700."},
      {"- 1650 1700", "This date is BEFORE the year 1700."},  // the first year counts
      {"1700", ""},
      {"1990", ""},
      {"1 Jan 1991", "This date is AFTER 1990, the year set on your computer clock."},
      {"- 1980 2000", ""},
      {"July 1991", ""},  // a text date gets no alert
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDate(c.text, s).alert, c.alert) << c.text;
  }
}

}  // namespace
}  // namespace kscrib
