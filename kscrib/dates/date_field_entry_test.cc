// Date fields through the real line editor: typing, the alert, and its removal at the next
// key in any field.
#include <gtest/gtest.h>

#include "kscrib/dates/date_field.h"
#include "kscrib/dates/map_text_dates.h"
#include "kscrib/entry/entry_test_support.h"

namespace kscrib {
namespace {

// The EntryFixture base is built before the members, so screen and editor already exist when
// fields is set up.
struct DateEntryTest : ::testing::Test, kscrib::testing::EntryFixture {
  DateEntryTest() {
    // Each colour gets its own attribute value, so no two of them look alike on the screen.
    for (int e = 1; e <= 18; ++e) screen.SetColour(e, uint8_t(e));
    settings.alertYear = 1700;
    settings.clockYear = 1990;
  }
  MapTextDates texts;
  DateSettings settings;
  std::string ditto;
  // Adapts the real line editor to the callback's signature by adding the ditto text, which date
  // fields do not pass.
  DateFieldEditor fields{screen, texts, settings,
                         [this](std::string& text, int maxLength, int col, int row,
                                const KeySet& terminating, Key& key) {
                           editor.EditField(text, ditto, maxLength, col, row, terminating,
                                            key);
                         }};
};

TEST_F(DateEntryTest, AlertStaysUntilTheNextKeyInAnyField) {
  hm.Type("b 1650\r");
  StoredDate date;
  uint16_t record = 0;
  std::string text = fields.EditText(date);
  Key key = code::kNoOp;
  fields.EditDateField(text, date, record, 10, 6, key, MakeKeySet({code::kEnter}));
  EXPECT_EQ(date, EncodeDate(1650, 0, 0, DateQualifier::kBefore));
  // The 11 characters of the date are followed by 12 spaces to fill the field's 23.
  EXPECT_EQ(hm.Text(10, 6, 23), "before 1650            ");
  EXPECT_TRUE(screen.popups().AlertShown());
  EXPECT_NE(hm.Row(3).find("This date is BEFORE the year 1700."), std::string::npos);

  // The first key in the next field puts the message rows back.
  hm.Type("x\r");
  std::string other;
  // This is a plain field, not a date field: the line editor itself puts the rows back.
  editor.EditField(other, ditto, 10, 10, 8, MakeKeySet({code::kEnter}), key);
  EXPECT_FALSE(screen.popups().AlertShown());
  EXPECT_EQ(hm.Row(3).find("BEFORE"), std::string::npos);
}

TEST_F(DateEntryTest, TypedTextThatIsNoDateIsKeptAsTyped) {
  hm.Type("abt. Mid-Summer 1850\r");
  StoredDate date;
  uint16_t record = 0;
  std::string text;
  Key key = code::kNoOp;
  // The text has 20 characters, so it fits uncut, and with record 0 on entry it is added as a new
  // record.
  fields.EditDateField(text, date, record, 10, 6, key, MakeKeySet({code::kEnter}));
  ASSERT_TRUE(date.IsTextDate());
  EXPECT_EQ(texts.ReadText(record), "abt. Mid-Summer 1850");
  // Starts from the date alone, which shows that it leads back to the stored text.
  EXPECT_EQ(fields.EditText(date), "abt. Mid-Summer 1850");
  EXPECT_NE(hm.Row(3).find(kNonStandardDateMessage), std::string::npos);
}

}  // namespace
}  // namespace kscrib
