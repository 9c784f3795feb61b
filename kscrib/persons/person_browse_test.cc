#include "kscrib/persons/person_browse.h"

#include <gtest/gtest.h>

#include <vector>

#include "kscrib/storage/memory_files.h"
#include "kscrib/text/names.h"

namespace kscrib {
namespace {

struct BrowseFixture : ::testing::Test {
  MemoryRecordFile file{kPersonRecordSize};
  MemoryIndex names{15, true}, children{5, true}, spouses{2, true}, marriages{7, true},
      locations{6, false};
  Persons persons{PersonFiles{file, names, children, spouses, marriages, locations}, nullptr};
  int wraps = 0;
  PersonBrowser browser{persons, [this] { ++wraps; }};

  int AddPerson(const std::string& surname, const std::string& given, int father = 0,
                int mother = 0, int child = kChildNumberNotGiven) {
    int n = persons.Add().number;
    PersonRecord r;
    persons.Read(n, r);
    r.name = ComposeName(surname, given);
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    r.childNumber = static_cast<uint8_t>(child);
    persons.Write(n, r);
    persons.Reindex(n, IndexedFields{}, r);
    return n;
  }
  std::vector<int> Walk(int steps, bool forward) {
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) seen.push_back(forward ? browser.Next() : browser.Previous());
    return seen;
  }
};

TEST_F(BrowseFixture, ByNumberSkipsDeletedAndWrapsBothWays) {
  for (int i = 0; i < 5; ++i) AddPerson("P", std::to_string(i));
  file.Delete(2);
  file.Delete(5);
  browser.KeepInLine(3);
  EXPECT_EQ(Walk(3, true), (std::vector<int>{4, 1, 3}));
  EXPECT_EQ(wraps, 1);
  EXPECT_EQ(Walk(3, false), (std::vector<int>{1, 4, 3}));
  EXPECT_EQ(wraps, 2);

  // Ctrl-Home and Ctrl-End start from an end without the signal.
  browser.ResetToStart();
  EXPECT_EQ(browser.Next(), 1);
  browser.ResetToStart();
  EXPECT_EQ(browser.Previous(), 4);
  EXPECT_EQ(wraps, 2);
}

TEST_F(BrowseFixture, ByNameReachesEveryPersonAndSkipsCemeteries) {
  const int smith = AddPerson("Smith", "John");
  const int adams = AddPerson("Adams", "Zoe");
  const int berg = AddPerson("\xAEvan\xAF Berg", "Hendrik");
  names.AddKey(3, NameKey(std::string("\xFFOak Hill", 9)));  // a cemetery key
  names.AddKey(600, NameKey(ComposeName("Aaron", "Big")));    // not a person number
  browser.SetOrder(BrowseOrder::kByName);

  browser.ResetToStart();
  EXPECT_EQ(Walk(4, true), (std::vector<int>{adams, berg, smith, adams}));
  EXPECT_EQ(wraps, 1);
  EXPECT_EQ(Walk(2, false), (std::vector<int>{smith, berg}));
  EXPECT_EQ(wraps, 2);

  browser.ResetToStart();
  EXPECT_EQ(browser.Previous(), smith);
  EXPECT_EQ(wraps, 2);

  // After showing a person by other means, N and P go on from that person.
  browser.KeepInLine(berg);
  EXPECT_EQ(browser.Next(), smith);
  browser.KeepInLine(berg);
  EXPECT_EQ(browser.Previous(), adams);
}

TEST_F(BrowseFixture, EmptyDatabaseGivesNobodyInEitherOrder) {
  EXPECT_EQ(browser.Next(), 0);
  browser.SetOrder(BrowseOrder::kByName);
  EXPECT_EQ(browser.Previous(), 0);
}

TEST_F(BrowseFixture, FamilyNavigation) {
  const int dad = AddPerson("Berg", "Jan");
  const int mum = AddPerson("Smith", "Ann");
  const int other = AddPerson("Cole", "Eve");
  const int first = AddPerson("Berg", "Piet", dad, mum, 1);
  const int second = AddPerson("Berg", "Kees", dad, mum, 2);
  const int half = AddPerson("Berg", "Wim", dad, other, 1);
  const int orphan = AddPerson("Loner", "Lee");

  // With the spouse named, that couple's children come first; without, any partner's.
  EXPECT_EQ(browser.FirstChild(dad, other), half);
  EXPECT_EQ(browser.FirstChild(dad, 0), first);
  EXPECT_EQ(browser.FirstChild(mum, 0), first);
  EXPECT_EQ(browser.FirstChild(orphan, 0), 0);

  // The sibling walk follows the first parent's keys: full then half siblings.
  PersonRecord r;
  browser.EndSiblingWalk();
  persons.Read(first, r);
  EXPECT_EQ(browser.Sibling(first, r, true), second);
  persons.Read(second, r);
  EXPECT_EQ(browser.Sibling(second, r, true), half);
  persons.Read(half, r);
  EXPECT_EQ(browser.Sibling(half, r, true), 0);  // no more children of the father
  EXPECT_EQ(browser.Sibling(half, r, false), second);

  // A person without parents has no siblings.
  browser.EndSiblingWalk();
  persons.Read(orphan, r);
  EXPECT_EQ(browser.Sibling(orphan, r, true), 0);
  EXPECT_EQ(browser.Sibling(orphan, r, false), 0);

  // With no father, the walk starts from the mother's keys (her key with no partner sorts
  // before those with the father).
  const int fatherless = AddPerson("Smith", "Tom", 0, mum, 3);
  browser.EndSiblingWalk();
  persons.Read(fatherless, r);
  EXPECT_EQ(browser.Sibling(fatherless, r, false), 0);
  EXPECT_EQ(browser.Sibling(fatherless, r, true), first);
}

}  // namespace
}  // namespace kscrib
