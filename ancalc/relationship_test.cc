/*
 * Checks the relationship words and the number test that guards them. The expected strings are
 * exact, down to a leading blank, so a change of wording or of number formatting shows up here.
 * The pairs are chosen to reach both the spelled-out words and the counted ones.
 */
#include "ancalc/relationship.h"

#include <gtest/gtest.h>

namespace ancalc {
namespace {

using Lines = std::vector<std::string>;

TEST(AncalcRelationship, CousinTexts) {
  EXPECT_EQ(CousinName(1, 1),
            (Lines{"Your child/parent's", "first cousin is your", "first cousin, once removed"}));
  EXPECT_EQ(CousinName(3, 2), (Lines{"Your great grandchild/grandparent's", "second cousin is your",
                                     "second cousin, three times removed"}));
  // The fifth row names only a grandparent, as the cousin grid has no descendant that far down.
  EXPECT_EQ(CousinName(5, 5), (Lines{"Your great great great grandparent's",
                                     "fifth cousin is your", "fifth cousin, five times removed"}));
}

TEST(AncalcRelationship, CommonAncestorNumbers) {
  // Blanks around a number are accepted, and 92 is the highest value.
  for (const char* ok : {"1", "11", "12", "21", "32", "91", "92", " 21 "}) {
    EXPECT_TRUE(IsCommonAncestorNumber(ok)) << ok;
  }
  // "2" has a line digit but no generation, "13" has a third line, and "93" and "101" are too
  // large. The last number ends in 1 but does not fit in 64 bits, so it checks that overflow is
  // not taken for a valid value.
  for (const char* bad : {"", "0", "2", "5", "10", "13", "20", "93", "101", "x1", "1x", "-11",
                          "1.5", "99999999999999999991"}) {
    EXPECT_FALSE(IsCommonAncestorNumber(bad)) << bad;
  }
}

TEST(AncalcRelationship, CommonAncestorTexts) {
  struct Case {
    const char* first;
    const char* second;
    const char* line1;
    const char* line2;
  };
  // Swapping a pair changes the count as well as the word: 71 to 12 is a gap of 6 and gives "4th
  // great grandnephew/niece", while 12 to 71 gives "5th great uncle/aunt". Numbered grandparents
  // and level cousins begin with a blank, but numbered nephews, uncles and removed cousins do not.
  const Case cases[] = {
      {"21", "32", "No. 21 is No. 32's", "first cousin, once removed"},
      {"1", "92", "No. 1 is No. 92's", " 7th great grandparent"},
      {"1", "11", "No. 1 is No. 11's", "parent"},
      {"1", "42", "No. 1 is No. 42's", "second great grandparent"},
      {"52", "1", "No. 52 is No. 1's", "third great grandchild"},
      {"11", "81", "No. 11 is No. 81's", " 5th great grandparent"},
      {"31", "11", "No. 31 is No. 11's", "grandchild"},
      {"71", "12", "No. 71 is No. 12's", "4th great grandnephew/niece"},
      {"21", "12", "No. 21 is No. 12's", "nephew/niece"},
      {"51", "12", "No. 51 is No. 12's", "second great grandnephew/niece"},
      {"12", "71", "No. 12 is No. 71's", "5th great uncle/aunt"},
      {"12", "61", "No. 12 is No. 61's", "fourth great uncle/aunt"},
      {"61", "12", "No. 61 is No. 12's", "third great grandnephew/niece"},
      {"11", "22", "No. 11 is No. 22's", "uncle/aunt"},
      {"11", "12", "No. 11 and No. 12 are", "siblings"},
      {"31", "32", "No. 31 and No. 32 are", "second cousins"},
      {"51", "52", "No. 51 and No. 52 are", " 4th cousins"},
      {"92", "91", "No. 92 and No. 91 are", " 8th cousins"},
      {"42", "21", "No. 42 is No. 21's", "first cousin, twice removed"},
      {"31", "92", "No. 31 is No. 92's", "second cousin, 6 times removed"},
      {"81", "72", "No. 81 is No. 72's", "6th cousin, once removed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommonAncestorName(c.first, c.second), (Lines{c.line1, c.line2}))
        << c.first << " to " << c.second;
  }
}

}  // namespace
}  // namespace ancalc
