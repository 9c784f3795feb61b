#include "kscrib/family/person_find.h"

#include <gtest/gtest.h>

#include "kscrib/family/family_test_support.h"
#include "kscrib/text/names.h"

namespace kscrib {
namespace {

struct PersonFindTest : testing::FamilyFixture {
  int ann = AddPerson("Berg", "Ann");           // 1
  int jan = AddPerson("Smith", "Jan");          // 2
  int joanne = AddPerson("Smithe", "Joanne");   // 3
  int piet = AddPerson("Vos", "Piet");          // 4
  int maryAnn = AddPerson("Adams", "Mary Ann"); // 5
  int anna = AddPerson("Zorn", "anna");         // 6
  int wraps = 0;
  std::function<void()> wrap = [this] { ++wraps; };
};

TEST_F(PersonFindTest, ByNumber) {
  DeletePersonRecord(piet);
  EXPECT_EQ(FindByNumber(persons, jan), FindByNumberOutcome::kShow);
  EXPECT_EQ(FindByNumber(persons, piet), FindByNumberOutcome::kDeleted);
  EXPECT_EQ(FindByNumber(persons, 99), FindByNumberOutcome::kAskAgain);
  EXPECT_EQ(FindByNumber(persons, -3), FindByNumberOutcome::kAskAgain);
  EXPECT_EQ(FindByNumber(persons, 0), FindByNumberOutcome::kByName);
  EXPECT_EQ(DeletedPersonMessage(4), "Person #4 is DELETED.           ");
}

TEST_F(PersonFindTest, ByNameTakesTheFirstAtOrAfterAndWrapsPastTheCemeteries) {
  EXPECT_EQ(FindByName(persons, "SMI", "").person, jan);
  EXPECT_FALSE(FindByName(persons, "SMI", "").beep);
  EXPECT_EQ(FindByName(persons, "smithe", "").person, joanne);
  EXPECT_EQ(FindByName(persons, "Smith", "K").person, joanne);
  EXPECT_EQ(FindByName(persons, "T", "").person, piet);
  // A cemetery key after every person, and a key naming no person.
  names.AddKey(1, std::string(1, static_cast<char>(0xFF)) + "CEM");
  names.AddKey(300, NameKey(ComposeName("Zz", "")));
  const FoundByName past = FindByName(persons, "Zzz", "");
  EXPECT_EQ(past.person, maryAnn);  // the first in name order
  EXPECT_TRUE(past.beep);
  EXPECT_EQ(FindByName(persons, "Zy", "").person, maryAnn);
}

TEST_F(PersonFindTest, GivenNameScanFillsTheListInTheBackground) {
  GivenNameSearch search(persons, scratch);
  const auto never = [] { return false; };
  GivenNameSearch::Start start = search.StartSearch("ann", never);
  EXPECT_EQ(start.person, ann);
  EXPECT_EQ(search.LastText(), "ANN");
  EXPECT_EQ(search.list().Count(), 1);
  EXPECT_TRUE(search.Active());
  // Two slices: a key after one person, then to the end.
  int polls = 0;
  EXPECT_FALSE(search.GivenNameScanStep([&] { return ++polls > 2; }));
  EXPECT_TRUE(search.GivenNameScanStep(never));
  EXPECT_FALSE(search.Active());
  EXPECT_FALSE(search.GivenNameScanStep(never));  // complete once
  SearchList& list = search.list();
  ASSERT_EQ(list.Count(), 4);
  std::vector<int> found;
  for (int i = 1; i <= list.Count(); ++i) found.push_back(list.PersonAt(i));
  EXPECT_EQ(found, (std::vector<int>{ann, joanne, maryAnn, anna}));
  // The surname does not count: "SMITH" is nobody's given name.
  EXPECT_EQ(search.StartSearch("smith", never).person, 0);
  EXPECT_EQ(search.list().Count(), 0);
  // A key during the first scan drops the search.
  start = search.StartSearch("anna", [] { return true; });
  EXPECT_TRUE(start.abandoned);
  EXPECT_EQ(start.person, 0);
  EXPECT_FALSE(search.Active());
  EXPECT_EQ(search.StartSearch("", never).person, 0);
}

TEST_F(PersonFindTest, BrowsingTheListWrapsSkipsTheDeletedAndKeepsInLine) {
  GivenNameSearch search(persons, scratch);
  search.StartSearch("ann", nullptr);
  search.GivenNameScanStep(nullptr);
  SearchList& list = search.list();  // ann 1, joanne 3, maryAnn 5, anna 6
  EXPECT_EQ(list.Next(wrap), joanne);
  DeletePersonRecord(maryAnn);
  EXPECT_EQ(list.Next(wrap), anna);
  EXPECT_EQ(list.Next(wrap), ann);
  EXPECT_EQ(wraps, 1);
  EXPECT_EQ(list.Previous(wrap), anna);
  EXPECT_EQ(wraps, 2);

  // Shown by other means: the next step lands on the right neighbour.
  list.KeepInLine(piet);  // 4: between joanne (3) and maryAnn (5)
  EXPECT_EQ(list.Previous(wrap), joanne);
  list.KeepInLine(piet);
  EXPECT_EQ(list.Next(wrap), anna);  // maryAnn deleted
  list.KeepInLine(jan);
  EXPECT_EQ(list.Next(wrap), joanne);
  list.KeepInLine(jan);
  EXPECT_EQ(list.Previous(wrap), ann);
  list.KeepInLine(joanne);
  EXPECT_EQ(list.Place(), ListPlace::kOn);

  // When entry 1 is deleted too, the skipping stops there.
  DeletePersonRecord(ann);
  list.KeepInLine(joanne);
  EXPECT_EQ(list.Previous(wrap), 0);

  // An empty list gives no person (the screen beeps and keeps the person shown).
  search.Reset();
  EXPECT_TRUE(search.list().Empty());
  EXPECT_EQ(search.list().Next(wrap), 0);
  EXPECT_EQ(search.list().Previous(wrap), 0);
}

}  // namespace
}  // namespace kscrib
