/*
 * Drives the relationship screen with scripted keystrokes and checks the text it leaves on the
 * rows. The fixture keeps a small pedigree in memory with a map of names beside it, and one screen
 * object reads both. Tests that compare persons add them first, because the scripts type the
 * person numbers and those follow the order of adding.
 */
#include "kscrib/relationship/relationship_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/persons/pedigree_table.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/storage/test_dir.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

class RelationshipScreenTest : public ::testing::Test, protected testing::EntryFixture {
 protected:
  RelationshipScreenTest() { context.personNumberWidth = 2; }

  // The name is filed under the number the table hands out, which keeps pedigree and names in
  // step. A parent left at 0 is not recorded.
  int Add(const std::string& given, uint8_t sex, int father = 0, int mother = 0) {
    const int n = table.Add(sex, father, mother);
    names[n] = ComposeName("Smith", given);
    return n;
  }
  // Runs the screen over the scripted keys; the screen stays as the last key left it.
  void RunScript(const std::string& keys) {
    testing::Script(hm, keys);
    RunToEnd([this] { view.Run(key); });
  }
  // Trimming drops the lead of a row, so checks on the indent or the number column read hm.Row
  // instead.
  std::string RowText(int row) { return Trim(hm.Row(row)); }

  PedigreeTable table;
  std::map<int, std::string> names;
  ::kscrib::testing::TempDir tmp;
  ::kscrib::testing::NoSyncFileSystem fs;
  RecordSort sort{fs, tmp / kSortWorkFileName};
  // Declared after the table, names and sort it refers to. The lambda looks a name up when called,
  // so persons added later are found.
  RelationshipScreen view{RelationshipScreenParts{screen, keys, editor, prompts, table, sort,
                                                  [this](int n) { return names[n]; }}};
  uint8_t key = 0;
};

// Cain and Abel both have father 1 and mother 0. Equal numbers for both parents give BROTHER, not
// HALF-BROTHER.
TEST_F(RelationshipScreenTest, OneRelationshipIsOneLineWithoutNumber) {
  const int father = Add("Adam", kSexMale);
  const int son = Add("Cain", kSexMale, father);
  Add("Abel", kSexMale, father);
  RunScript("P" + std::to_string(son) + "{Enter}3{Enter}Y");
  EXPECT_EQ(hm.Text(1, 1, 16), "<<< BLOOD RELATI");  // the clock sits on the rest of it
  EXPECT_EQ(hm.Text(35, 1, 42), "Select :  P)ersonal relationship,  Q)uit? ");
  EXPECT_EQ(RowText(3), "Cain SMITH (#2) is the");
  EXPECT_EQ(hm.Row(4).substr(0, 14), "      BROTHER ");
  EXPECT_EQ(RowText(5), "of Abel SMITH (#3)");
  EXPECT_EQ(hm.Row(6), DoubleRules(80));
  EXPECT_EQ(RowText(7), "");
}

// Frank is father of both men and their mothers differ, which gives HALF-BROTHER. Mary is Paul's
// mother and Peter's grandmother, distances 1 and 2, which gives UNCLE.
TEST_F(RelationshipScreenTest, TwoRelationshipsAreNumberedWithTheMultiplePathsMessage) {
  // F and M have P1; F and X have P2; X is M's daughter.
  const int f = Add("Frank", kSexMale), m = Add("Mary", kSexFemale);
  const int x = Add("Xena", kSexFemale, 0, m);
  const int p1 = Add("Paul", kSexMale, f, m), p2 = Add("Peter", kSexMale, f, x);
  RunScript("P" + std::to_string(p1) + "{Enter}" + std::to_string(p2) + "{Enter}Y");
  EXPECT_EQ(RowText(3), "Paul SMITH (#4) is the");
  EXPECT_EQ(hm.Row(4).substr(0, 10), "       1) ");
  EXPECT_EQ(hm.Row(5).substr(0, 10), "       2) ");
  const std::string lines = RowText(4) + "|" + RowText(5);
  // Either order passes, so the test does not depend on which path the comparison lists first.
  EXPECT_TRUE(lines == "1) HALF-BROTHER|2) UNCLE" || lines == "1) UNCLE|2) HALF-BROTHER") << lines;
  EXPECT_EQ(RowText(6), "of Peter SMITH (#5)");
  EXPECT_EQ(hm.Row(7), DoubleRules(80));
  EXPECT_EQ(hm.Row(8), kMultiplePathsMessage);
}

TEST_F(RelationshipScreenTest, NoCommonAncestorAndTheSamePersonTwiceGiveTheNoRelationshipLine) {
  const int a = Add("Ann", kSexFemale), b = Add("Bob", kSexMale);
  for (const auto& [p1, p2] : {std::pair{a, b}, std::pair{a, a}}) {
    RunScript("P" + std::to_string(p1) + "{Enter}" + std::to_string(p2) + "{Enter}Y");
    // The 21 columns of the progress text and the 59 of the message fill the row to column 80.
    EXPECT_EQ(hm.Row(5), std::string("COMPARING LINEAGES...") + kNoBloodRelationship);
  }
}

TEST_F(RelationshipScreenTest, APersonNotInUseEndsTheSelection) {
  const int a = Add("Ann", kSexFemale);
  Add("Bob", kSexMale, a);
  // Number 9 is past the table and number 2 is in it but deleted, so the scripts cover a bad first
  // and a bad second choice.
  table[2].deleted = true;
  RunScript("P9{Enter}");
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(RowText(row), "") << row;
  RunScript("P1{Enter}2{Enter}");
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(RowText(row), "") << row;
  EXPECT_EQ(hm.Text(35, 1, 42), "Select :  P)ersonal relationship,  Q)uit? ");
}

TEST_F(RelationshipScreenTest, AKeyDuringTheComparisonAsksToCancel) {
  int father = Add("Root", kSexMale), mother = Add("Rita", kSexFemale);
  // Ten generations of brother and sister pairs double the lines of descent each time: the last
  // two persons each have 1,024 lines back to the root pair.
  for (int g = 0; g < 10; ++g) {
    const int son = Add("Son", kSexMale, father, mother);
    // The daughter is added before father is replaced, so that she and the son have the same
    // parents.
    mother = Add("Daughter", kSexFemale, father, mother);
    father = son;
  }
  const int last = table.Count();
  // The X waits in the keyboard when the collection starts and brings up the question.
  RunScript("P" + std::to_string(last) + "{Enter}" + std::to_string(last - 1) + "{Enter}YXY");
  EXPECT_EQ(ErrorBeeps(), 1);  // the X at the cancel question
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(RowText(row), "") << row;
}

TEST_F(RelationshipScreenTest, LeavingPutsTheScreenBack) {
  screen.WriteText("PERSON SCREEN", 1, 10, 7);
  for (const char* leaveKey : {"Q", "{Esc}", "D", "{F10}"}) {
    testing::Script(hm, leaveKey);
    view.Run(key);
    EXPECT_EQ(key, code::kNoOp);
    EXPECT_EQ(hm.Text(1, 10, 13), "PERSON SCREEN") << leaveKey;
  }
}

}  // namespace
}  // namespace kscrib
