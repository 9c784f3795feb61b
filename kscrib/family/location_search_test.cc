/*
 * Tests the place search against an in-memory database: the first hit, the background slices, the
 * sort with its merge, and the idle work that drives them. The fixture supplies persons, county
 * records and a counting sort; each test adds events and compares the list as (person, bits)
 * pairs. Expected orders rest on persons and counties being numbered in the order they are added.
 */
#include "kscrib/family/location_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kscrib/family/family_test_support.h"
#include "kscrib/family/search_lists.h"
#include "kscrib/persons/location_key.h"

namespace kscrib {
namespace {

// The record sort's job for location entries, as the program injects it.
void SortByPerson(std::vector<LocationEntry>& entries) {
  // Orders by person only and leaves the bits alone; merging the entries of one person is the
  // search's own work.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LocationEntry& a, const LocationEntry& b) {
                     return (a[0] | (a[1] << 8)) < (b[0] | (b[1] << 8));
                   });
}

// Declaration order matters: the counties and persons are added as the members are initialised,
// and sorts is declared before the search whose callback counts in it.
struct LocationSearchTest : testing::FamilyFixture {
  uint16_t greene = lines.Add(kCountyPool, "Greene");
  uint16_t kings = lines.Add(kCountyPool, "Kings");
  uint16_t greene2 = lines.Add(kCountyPool, "GREENE.");  // another record of that name
  int sorts = 0;
  LocationSearch search{persons, lines, scratch, [this](std::vector<LocationEntry>& e) {
                          ++sorts;
                          SortByPerson(e);
                        }};
  int a = AddPerson("Berg", "Ann");
  int b = AddPerson("Berg", "Bob");
  int c = AddPerson("Berg", "Cor");
  int d = AddPerson("Berg", "Dirk");

  // Sets one event bit on the index entry of this state, county and person, as a saved form would
  // need for the search to find it.
  void Event(const char* state, uint16_t county, int person, int bit) {
    persons.SetLocationBit(LocationKey(state, county), person, bit);
  }
  // The list as (person, bits).
  std::vector<std::pair<int, int>> List() {
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= search.list().Count(); ++i) {
      out.push_back({search.list().PersonAt(i), search.list().BitsAt(i)});
    }
    return out;
  }
  void RunToEnd() {
    // Without a key test one slice runs to the end; the limit of ten keeps a search that never
    // finishes from hanging the test.
    for (int slices = 0; search.Active() && slices < 10; ++slices) {
      search.LocationSearchStep(nullptr);
    }
  }
};

TEST_F(LocationSearchTest, AStateSearchListsEachPersonOnceInNumberOrderAfterTheSort) {
  Event("NY", kings, a, location_bit::kBirth);
  Event("NY", greene, d, location_bit::kBirth);
  Event("NY", greene, a, location_bit::kMarriage);
  Event("NY", greene2, c, location_bit::kDeath);
  // The same county under another state, which must stay out of the results.
  Event("PA", greene, b, location_bit::kBirth);
  EXPECT_EQ(search.PlaceSearch("ny", ""), a);  // Greene's key sorts first
  EXPECT_EQ(List(), (std::vector<std::pair<int, int>>{{a, 128}}));
  EXPECT_FALSE(search.list().Sorted());
  EXPECT_TRUE(search.LocationSearchStep(nullptr));
  // Index order: both Greene entries by person, then Kings, then the second Greene record. Person
  // a is listed twice, once for each county.
  EXPECT_EQ(List(), (std::vector<std::pair<int, int>>{{a, 128}, {d, 1}, {a, 1}, {c, 2}}));
  ASSERT_TRUE(search.NeedsSort());
  // Until sorted the list is searched linearly for the person shown.
  search.list().KeepInLine(c);
  // Person c is the fourth entry before the sort.
  EXPECT_EQ(search.list().Index(), 4);
  search.SortLocationList(d);
  EXPECT_EQ(sorts, 1);
  // The two entries of a merge to 128 + 1 = 129, so four entries become three and d moves from
  // position 2 to 3.
  EXPECT_EQ(List(), (std::vector<std::pair<int, int>>{{a, 129}, {c, 2}, {d, 1}}));
  EXPECT_EQ(search.list().Index(), 3);
  EXPECT_TRUE(search.list().Sorted());
  EXPECT_FALSE(search.NeedsSort());
  EXPECT_EQ(search.list().BitsOfShown(d), 1);
  EXPECT_EQ(SortingMessage(4), "One moment please while 4 locations are sorted ...");
}

TEST_F(LocationSearchTest, ACountySearchTakesEveryCountyRecordOfThatName) {
  Event("NY", greene2, c, location_bit::kDeath);
  Event("NY", greene, b, location_bit::kBirth);
  Event("NY", kings, a, location_bit::kBirth);
  // Person c was added first, but b is found first because the first Greene record has the lower
  // key.
  EXPECT_EQ(search.PlaceSearch("NY", "greene"), b);
  RunToEnd();
  EXPECT_EQ(List(), (std::vector<std::pair<int, int>>{{b, 1}, {c, 2}}));
  // Two county records were met, so a sort is asked for even though b and c happen to be in order.
  EXPECT_TRUE(search.NeedsSort());

  // One county: already in person order, nothing to sort.
  Event("NY", kings, d, location_bit::kBirth);
  EXPECT_EQ(search.PlaceSearch("NY", "Kings"), a);
  RunToEnd();
  EXPECT_EQ(List(), (std::vector<std::pair<int, int>>{{a, 1}, {d, 1}}));
  EXPECT_FALSE(search.NeedsSort());
  EXPECT_TRUE(search.list().Sorted());

  // Dropped: no state, a county no record matches, a state with no events.
  EXPECT_EQ(search.PlaceSearch("", "Kings"), 0);
  EXPECT_EQ(search.PlaceSearch("NY", "Queens"), 0);
  EXPECT_EQ(search.PlaceSearch("OH", ""), 0);
  EXPECT_TRUE(search.list().Empty());
  EXPECT_FALSE(search.Active());
}

// Checks that the search resumes from its stored key and not from the index position, which the
// changes between slices destroy.
TEST_F(LocationSearchTest, TheBackgroundSearchGoesOnPastItsOwnLastKey) {
  for (int p : {a, b, c, d}) Event("NY", kings, p, location_bit::kBirth);
  ASSERT_EQ(search.PlaceSearch("NY", ""), a);
  // One entry per slice, with index changes in between that lose the index position.
  int polls = 0;
  // The first poll of a slice is odd and lets one entry through; the second is even and stops it.
  // This slice appends b, and the next one c.
  EXPECT_FALSE(search.LocationSearchStep([&] { return ++polls % 2 == 0; }));
  Event("PA", kings, a, location_bit::kBirth);
  persons.ClearLocationBit(LocationKey("PA", kings), a, location_bit::kBirth);
  EXPECT_FALSE(search.LocationSearchStep([&] { return ++polls % 2 == 0; }));
  // The walk is already past b, so the list keeps bits 1; the fresh search further down sees 1 + 2
  // = 3.
  Event("NY", kings, b, location_bit::kDeath);  // rewrites an entry already listed
  RunToEnd();
  EXPECT_EQ(List(), (std::vector<std::pair<int, int>>{{a, 1}, {b, 1}, {c, 1}, {d, 1}}));
  // A person deleted since is not followed.
  DeletePersonRecord(c);
  EXPECT_EQ(search.PlaceSearch("NY", ""), a);
  RunToEnd();
  EXPECT_EQ(List(), (std::vector<std::pair<int, int>>{{a, 1}, {b, 3}, {d, 1}}));
}

TEST_F(LocationSearchTest, IdleWorkGrowsSortsAndResetsBothLists) {
  SearchLists lists(persons, lines, scratch, SortByPerson);
  Event("NY", kings, a, location_bit::kBirth);
  Event("NY", greene, b, location_bit::kBirth);
  EXPECT_EQ(lists.IdleStep(nullptr), SearchIdle::kNothing);
  // The given-name search is left active, so both lists have work waiting for the idle steps.
  ASSERT_EQ(lists.givenNames.StartSearch("o", nullptr).person, b);  // Bob, Cor
  ASSERT_EQ(lists.locations.PlaceSearch("NY", ""), b);
  // With a key waiting neither list can finish, and the step reports work still to do.
  EXPECT_EQ(lists.IdleStep([] { return true; }), SearchIdle::kWorking);
  // Each step completes one search, so two steps report completion before the sort falls due. The
  // sort is due because Kings and Greene are different counties.
  EXPECT_EQ(lists.IdleStep(nullptr), SearchIdle::kSearchComplete);
  EXPECT_EQ(lists.IdleStep(nullptr), SearchIdle::kSearchComplete);
  ASSERT_EQ(lists.IdleStep(nullptr), SearchIdle::kSortDue);
  lists.locations.SortLocationList(b);
  EXPECT_EQ(lists.IdleStep(nullptr), SearchIdle::kNothing);
  EXPECT_EQ(lists.ListOf(BrowseOrder::kByGivenName)->Count(), 2);
  EXPECT_EQ(lists.ListOf(BrowseOrder::kByLocation)->Count(), 2);
  // Browsing by name uses an index and has no result list.
  EXPECT_EQ(lists.ListOf(BrowseOrder::kByName), nullptr);
  lists.Reset();
  EXPECT_TRUE(lists.ListOf(BrowseOrder::kByGivenName)->Empty());
  EXPECT_TRUE(lists.ListOf(BrowseOrder::kByLocation)->Empty());
  EXPECT_FALSE(lists.givenNames.Active() || lists.locations.Active());
  // Stepping through an emptied list gives 0, not a stale person.
  EXPECT_EQ(lists.ListOf(BrowseOrder::kByLocation)->Next(nullptr), 0);
}

TEST(LocationEventMarks, RowFiveMarksByBit) {
  using Marks = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(LocationEventMarks(16 + 64 + 128 + 4), (Marks{{2, "C"}, {6, "I"}, {8, "M"}, {14, "W/E"}}));
  // Birth 1, death 2 and burial 8 have no mark on row 5, so their sum gives an empty list; burial
  // is asked for separately.
  EXPECT_EQ(LocationEventMarks(1 + 2 + 8), Marks{});
  EXPECT_TRUE(BurialMarked(8));
  EXPECT_FALSE(BurialMarked(1));
}

}  // namespace
}  // namespace kscrib
