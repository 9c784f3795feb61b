#include "kscrib/persons/ancestor_table.h"

#include <gtest/gtest.h>

#include "kscrib/persons/pedigree_table.h"

namespace kscrib {
namespace {

// 1 x 2 (spouse); 1's parents 3 and 4; 3's father 5 (deleted, his father 6); 4's mother 7,
// whose parents are 8 and 9 (a cousin line: 8 is also 3's mother).
struct AncestorTableTest : ::testing::Test {
  void SetUp() override {
    for (int i = 0; i < 9; ++i) t.Add();
    t[1].father = 3, t[1].mother = 4, t[1].spouse = 2;
    t[3].father = 5, t[3].mother = 8;
    t[5].deleted = true, t[5].father = 6;
    t[4].mother = 7;
    t[7].father = 8, t[7].mother = 9;
  }
  PedigreeTable t;
};

TEST_F(AncestorTableTest, PositionsByGenerationWithTheSpouseInTheLastSlot) {
  AncestorTable table(32);
  AncestorTableFill(t, 1, table);
  const std::vector<std::pair<int, int>> filled = {{1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 8},
                                                   {7, 7}, {14, 8}, {15, 9}, {32, 2}};
  for (int p = 1; p <= 32; ++p) {
    int want = 0;
    for (auto [pos, person] : filled) {
      if (pos == p) want = person;
    }
    EXPECT_EQ(table[p], want) << "slot " << p;
  }
  EXPECT_EQ(table.Spouse(), 2);
  EXPECT_EQ(table[8], 0);  // the deleted 5's father is not filled in
}

TEST_F(AncestorTableTest, TheTableReachesOnlyAsFarAsItsCount) {
  // Positions below count / 2 have their parents filled: with 8 slots, 1..3.
  AncestorTable table(8);
  AncestorTableFill(t, 1, table);
  EXPECT_EQ(table[4], 5);
  EXPECT_EQ(table[7], 7);
  EXPECT_EQ(table[8], 2);  // the spouse, not 7's father
}

TEST_F(AncestorTableTest, NumbersThatAreNoPersonsAreNotStored) {
  t[1].spouse = 40;     // beyond the file
  t[4].father = 600;    // beyond 500
  t[4].mother = -2;     // damaged
  AncestorTable table(32);
  AncestorTableFill(t, 1, table);
  EXPECT_EQ(table.Spouse(), 0);
  EXPECT_EQ(table[6], 0);
  EXPECT_EQ(table[7], 0);

  // A person outside 1..500 leaves the table as it was; one beyond the file clears it.
  AncestorTableFill(t, 501, table);
  EXPECT_EQ(table[1], 1);
  AncestorTableFill(t, 0, table);
  EXPECT_EQ(table[1], 1);
  AncestorTableFill(t, 12, table);
  for (int p = 1; p <= 32; ++p) EXPECT_EQ(table[p], 0) << p;
}

TEST_F(AncestorTableTest, ADeletedPersonKeepsItsSlotWithoutParents) {
  AncestorTable table(32);
  AncestorTableFill(t, 5, table);
  EXPECT_EQ(table[1], 5);
  EXPECT_EQ(table[2], 0);
}

}  // namespace
}  // namespace kscrib
