#include "kscrib/family/family_display.h"

#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/family/children_table.h"
#include "kscrib/family/family_test_support.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

using platform::Extended;

struct DisplayFixture : testing::FamilyFixture, testing::EntryFixture {
  DateSettings dates;
  FamilyDisplay display{FamilyDisplayParts{screen, keys, editor, prompts, hotKeys, persons,
                                           marriages, dates, textDates, nullptr}};

  // Runs the display over the keys, then Q unless the display is to stay as the keys left it.
  void Run(const std::string& script, std::initializer_list<uint8_t> scans = {},
           bool quit = true) {
    testing::Script(hm, script);
    for (uint8_t s : scans) hm.Key(Extended(s));
    if (quit) hm.Key(platform::Ascii('Q'));
    uint8_t code = 0;
    RunToEnd([&] { display.Run(code); });
  }
};

TEST_F(DisplayFixture, ArrowsWalkTheFamilyAndUpOrDownNeverRaiseTheCount) {
  const int gf = AddPerson("Doe", "Grandpa", kSexMale);
  const int f = AddPerson("Doe", "Father", kSexMale, gf);
  const int m = AddPerson("Roe", "Mother", kSexFemale);
  const int c = AddPerson("Doe", "Child", kSexMale, f, m, 1);
  marriages.AddMarriage(Marriage(f, m, 1820));
  Run("P" + std::to_string(c) + "\r", {75, 75});  // Left, Left: the father, his father
  EXPECT_EQ(display.HistoryCount(), 3);
  EXPECT_EQ(display.HistoryEntry(3), gf);
  const int beeps = ErrorBeeps();
  Run("", {75});  // no father: the error beep, nothing changes
  EXPECT_EQ(ErrorBeeps(), beeps + 1);
  EXPECT_EQ(display.HistoryCount(), 3);
  Run("", {80});  // Down: back to the father
  EXPECT_EQ(display.HistoryCount(), 2);
  EXPECT_EQ(display.HistoryEntry(2), f);
  Run("", {72}, false);  // Up: his first spouse in his place
  EXPECT_EQ(display.HistoryCount(), 2);
  EXPECT_EQ(display.HistoryEntry(2), m);
  EXPECT_EQ(hm.Text(1, 3, 27), "Marriages and children of #");
  EXPECT_EQ(hm.Text(28, 3, 1), std::to_string(m));
  // The mother's children table names the child, with the other parent.
  EXPECT_NE(hm.Screen().find("NUMBER"), std::string::npos);
  const std::vector<ChildRow> rows = ChildrenTable(persons, m, dates, textDates, screen.names());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].child, c);
  EXPECT_EQ(rows[0].otherParent, f);
  EXPECT_EQ(rows[0].line.size(), 80u);
  Run("", {71});  // Home: the first person again
  EXPECT_EQ(display.HistoryCount(), 1);
  EXPECT_EQ(display.HistoryEntry(1), c);
  Run("", {80});  // Down with one entry: nothing
  EXPECT_EQ(display.HistoryCount(), 1);
}

TEST_F(DisplayFixture, TheQuestionDependsOnMarriagesOnly) {
  const int f = AddPerson("Doe", "Father", kSexMale);
  const int m = AddPerson("Roe", "Mother", kSexFemale);
  AddPerson("Doe", "Child", kSexMale, f, 0, 1);
  bool yes = true;
  RunToEnd([&] { display.ConfirmDeletion(f); });  // the question waits
  // From column 27: the clock on row 1 ends at column 26.
  EXPECT_EQ(hm.Text(27, 1, 20), "LETE RECORD (Y/N)???");
  testing::Script(hm, "N");
  RunToEnd([&] { yes = display.ConfirmDeletion(f); });
  EXPECT_FALSE(yes);
  marriages.AddMarriage(Marriage(f, m, 1820));
  RunToEnd([&] { display.ConfirmDeletion(f); });
  EXPECT_EQ(hm.Text(27, 1, 48), "LETE MARRIAGES AND/OR LINKS TO CHILDREN (Y/N)???");
  testing::Script(hm, "Y");
  RunToEnd([&] { yes = display.ConfirmDeletion(f); });
  EXPECT_TRUE(yes);
}

}  // namespace
}  // namespace kscrib
