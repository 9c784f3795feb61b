/*
 * Runs the date field editor through whole edits and checks the date, text store, screen and
 * speaker afterwards. Edit queues one entry, the scripted line editor hands it over with Enter,
 * and EditDateField works on the result. The date and its record number stay in the fixture
 * between edits, so the entries of one test form the history of a single field.
 */
#include "kscrib/dates/date_field.h"

#include <gtest/gtest.h>

#include <deque>

#include "kscrib/dates/map_text_dates.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

using Q = DateQualifier;

// Date fields over a headless machine, with a line editor that replaces the text by the
// next scripted entry and ends with Enter.
class DateFieldTest : public ::testing::Test {
 protected:
  DateFieldTest() {
    // Each colour number maps to itself, so hm.Attr can be compared directly with colour::kField.
    for (int e = 1; e <= 18; ++e) screen.SetColour(e, uint8_t(e));
    settings.alertYear = 1700;
    settings.clockYear = 1990;
    // The clock's year differs from clockYear, and settings.today keeps its default of 1 Jan 1980,
    // so a result shows which of them it came from.
    hm.clock.Set(1988, 3, 4);
  }

  void Edit(const std::string& typed) {
    typedEntries.push_back(typed);
    text = fields.EditText(date);
    Key key = code::kNoOp;
    fields.EditDateField(text, date, textRecord, 10, 5, key, MakeKeySet({code::kEnter}));
    EXPECT_EQ(key, code::kEnter);
  }

  platform::headless::HeadlessMachine hm;
  Screen screen{hm.machine()};
  MapTextDates texts;
  DateSettings settings;
  std::deque<std::string> typedEntries;
  DateFieldEditor fields{screen, texts, settings,
                         [this](std::string& t, int maxLength, int, int, const KeySet&,
                                Key& key) {
                           EXPECT_EQ(maxLength, 23);
                           // front() needs a non-empty queue; Edit pushes one entry before each
                           // call.
                           t = typedEntries.front();
                           typedEntries.pop_front();
                           key = code::kEnter;
                         }};
  std::string text;
  StoredDate date;
  uint16_t textRecord = 0;
};

TEST_F(DateFieldTest, TextDateRecordIsOwnedByTheField) {
  Edit("about 1850");
  ASSERT_TRUE(date.IsTextDate());
  uint16_t record = textRecord;
  EXPECT_EQ(date.TextRecord(), record);
  EXPECT_EQ(texts.ReadText(record), "about 1850");

  Edit("about 1850 or 1851");  // another text: the same record, rewritten
  EXPECT_EQ(textRecord, record);
  EXPECT_EQ(texts.texts.size(), 1u);
  EXPECT_EQ(texts.ReadText(record), "about 1850 or 1851");

  Edit("about 1850 or 1851");  // unchanged: nothing at all
  EXPECT_EQ(textRecord, record);
  EXPECT_EQ(texts.ReadText(record), "about 1850 or 1851");

  Edit("8 Jul 1946");  // standard: the record goes
  EXPECT_EQ(textRecord, 0);
  EXPECT_TRUE(texts.texts.empty());
  EXPECT_EQ(date, EncodeDate(1946, 7, 8, Q::kExact));

  Edit("spring 1850");
  // The store hands out the freed number 1 again here, so the number need not differ from the
  // earlier one.
  EXPECT_NE(textRecord, 0);
  Edit("");  // emptied: the record goes and the date is empty
  EXPECT_EQ(textRecord, 0);
  EXPECT_TRUE(IsEmptyDate(date));
  EXPECT_TRUE(texts.texts.empty());
}

TEST_F(DateFieldTest, FieldIsRedisplayedInFullModeOver23Columns) {
  // The field covers columns 10 to 32; the date takes 17 of them, and the last of the 6 blanks
  // after it must wipe this x.
  hm.video().Put(32, 5, 'x', 7);  // the last column of the field
  Edit("b 8 jul 1946");
  EXPECT_EQ(hm.Text(10, 5, 23), "before 8 Jul 1946      ");
  EXPECT_EQ(hm.Attr(10, 5), colour::kField);
  EXPECT_EQ(hm.Attr(32, 5), colour::kField);
  EXPECT_EQ(fields.EditText(date), "b 8 Jul 1946");
}

TEST_F(DateFieldTest, NonStandardMessageAndBeep) {
  // The parser splits this into Jul, y, 8 and 1946, and a fourth field makes the text
  // non-standard.
  Edit("July 8 1946");
  EXPECT_TRUE(screen.popups().AlertShown());
  EXPECT_EQ(hm.Text(15, 3, 51), kNonStandardDateMessage);
  std::vector<int> tones;
  for (const auto& t : hm.speaker.tones) tones.push_back(t.hz);
  EXPECT_EQ(tones, (std::vector<int>{896, 0, 768, 0}));
  screen.popups().RestoreAlert();  // what the line editor does at the next key
  EXPECT_EQ(hm.Text(15, 3, 4), "    ");
}

TEST_F(DateFieldTest, BeforeAndAfterAlertsAreCentredOnRow3) {
  Edit("1650");
  std::string before = "This date is BEFORE the year 1700.";
  // The 34 characters start at column 41 - 17 = 24; the 61 of the AFTER text start at 41 - 30 =
  // 11.
  EXPECT_EQ(hm.Text(41 - int(before.size()) / 2, 3, int(before.size())), before);
  EXPECT_TRUE(hm.speaker.tones.empty());
  screen.popups().RestoreAlert();
  Edit("1995");
  std::string after = "This date is AFTER 1990, the year set on your computer clock.";
  EXPECT_EQ(hm.Text(41 - int(after.size()) / 2, 3, int(after.size())), after);
  // Without an alert the message rows stay as they are.
  screen.popups().RestoreAlert();
  Edit("1900");
  EXPECT_FALSE(screen.popups().AlertShown());
}

TEST_F(DateFieldTest, LivingAloneIsTodayFromTheClock) {
  Edit("L");
  EXPECT_EQ(date, EncodeDate(1988, 3, 4, Q::kLiving));
}

TEST_F(DateFieldTest, ReleaseDeletesOnlyAValidTextDateRecord) {
  StoredDate t = StoredDate::TextDate(texts.AddText("about 1850"));
  // Neither call may delete: the first date is no text date, and 99 is not below the store's next
  // number, 2.
  ReleaseTextDate(EncodeDate(1850, 0, 0, Q::kExact), texts);
  ReleaseTextDate(StoredDate::TextDate(99), texts);
  EXPECT_EQ(texts.texts.size(), 1u);
  ReleaseTextDate(t, texts);
  EXPECT_TRUE(texts.texts.empty());
}

}  // namespace
}  // namespace kscrib
