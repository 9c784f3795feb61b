/*
 * Checks the ahnentafel reckoning without a screen. Fixed examples pin the generation limits, the
 * descent test, the wording of relations and the chart places. A last test rebuilds the chart
 * numbering forwards and compares it with ChartPosition over a long run of numbers, so the two
 * directions must agree.
 */
#include "ancalc/ahnentafel.h"

#include <gtest/gtest.h>

namespace ancalc {
namespace {

using Lines = std::vector<std::string>;

// The pairs sit on both sides of a power of two, where the generation changes: 8191 is the last of
// 13 and 8192 the first of 14.
TEST(AncalcAhnentafel, GenerationsAndTheirNumberRanges) {
  EXPECT_EQ(Generation(1), 1);
  EXPECT_EQ(Generation(2), 2);
  EXPECT_EQ(Generation(3), 2);
  EXPECT_EQ(Generation(8191), 13);
  EXPECT_EQ(Generation(8192), 14);
  EXPECT_EQ(Generation(16383), 14);
  EXPECT_EQ(GenerationLine(1), "Generation No.  1 includes only No. 1");
  EXPECT_EQ(GenerationLine(2), "Generation No.  2 includes Nos. 2 - 3");
  EXPECT_EQ(GenerationLine(14), "Generation No. 14 includes Nos. 8192 - 16383");
}

TEST(AncalcAhnentafel, DescentFollowsHalving) {
  EXPECT_TRUE(IsAncestorOf(12, 3));
  EXPECT_FALSE(IsAncestorOf(12, 5));
  EXPECT_TRUE(IsAncestorOf(16383, 1));
  // 12287 >> 12 is 2, while 16383 >> 12 is 3, which is why 16383 descends to 3 but not to 2.
  EXPECT_TRUE(IsAncestorOf(12287, 2));  // twelve halvings
  EXPECT_TRUE(IsAncestorOf(16383, 3));
  EXPECT_FALSE(IsAncestorOf(16383, 2));
  EXPECT_FALSE(IsAncestorOf(3, 3));
  EXPECT_EQ(NotDescendedText(12, 5), "No. 5 is not descended from 12.");
}

TEST(AncalcAhnentafel, RelationTexts) {
  struct Case {
    int64_t ancestor, descendant;
    Lines lines;
  };
  // The cases take the distance from one to seven generations, so each branch of the wording is
  // used, with the father's and the mother's side both present. The last three split the relation;
  // 8192 and 1024 do so with no degree word, which leaves the third line ending in "'s ".
  const Case cases[] = {
      {12, 3,
       {"No. 3 is from the second generation", "No. 12 is from the 4th generation",
        "No. 12 is No. 3's grandfather", "on her father's side"}},
      {13, 1,
       {"No. 1 is from the first generation", "No. 13 is from the 4th generation",
        "No. 13 is No. 1's great grandmother", "on his/her mother's side"}},
      {64, 1,
       {"No. 1 is from the first generation", "No. 64 is from the 7th generation",
        "No. 64 is No. 1's 4th great grandfather", "on his/her father's side"}},
      {4, 2,
       {"No. 2 is from the second generation", "No. 4 is from the third generation",
        "No. 4 is No. 2's father"}},
      {23, 5,
       {"No. 5 is from the third generation", "No. 23 is from the 5th generation",
        "No. 23 is No. 5's grandmother", "on her mother's side"}},
      {88, 11,
       {"No. 11 is from the 4th generation", "No. 88 is from the 7th generation",
        "No. 88 is No. 11's great grandfather", "on her father's side"}},
      {44, 2,
       {"No. 2 is from the second generation", "No. 44 is from the 6th generation",
        "No. 44 is No. 2's 2nd great grandfather", "on his mother's side"}},
      // More than six digits together: the relation goes on in line 4.
      {16383, 511,
       {"No. 511 is from the 9th generation", "No. 16383 is from the 14th generation",
        "No. 16383 is No. 511's 3rd ", "great grandmother on her mother's side"}},
      {10240, 80,
       {"No. 80 is from the 7th generation", "No. 10240 is from the 14th generation",
        "No. 10240 is No. 80's 5th ", "great grandfather on his father's side"}},
      {8192, 1024,
       {"No. 1024 is from the 11th generation", "No. 8192 is from the 14th generation",
        "No. 8192 is No. 1024's ", "great grandfather on his father's side"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AncestorRelation(c.ancestor, c.descendant), c.lines)
        << c.ancestor << " of " << c.descendant;
  }
}

TEST(AncalcAhnentafel, ChartPositions) {
  struct Case {
    int64_t n;
    ChartPlace place;
  };
  // Includes the edges of the scheme: 15 and 16, where the first chart ends and the second begins,
  // and 255 and 256, where a new group of four generations starts. The largest number loses three
  // bits and has no second place.
  const Case cases[] = {
      {1, {1, 1, false, 0, 0}},       {15, {1, 15, false, 0, 0}},
      {16, {2, 1, true, 1, 16}},      {31, {17, 1, true, 1, 31}},
      {32, {2, 2, false, 0, 0}},      {33, {2, 3, false, 0, 0}},
      {255, {17, 15, false, 0, 0}},   {256, {18, 1, true, 2, 16}},
      {271, {33, 1, true, 2, 31}},    {272, {34, 1, true, 3, 16}},
      {4096, {274, 1, true, 18, 16}}, {16777215, {1118481, 15, false, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChartPosition(c.n), c.place) << c.n;
  EXPECT_EQ(ChartPositionLines(16),
            (Lines{"No. 16 is located:", "On Chart No. 2 at Postion No. 1",
                   "On Chart No. 1 at Postion No. 16"}));
  EXPECT_EQ(ChartPositionLines(15), (Lines{"No. 15 is located:", "On Chart No. 1 at Postion No. 15"}));
}

TEST(AncalcAhnentafel, EveryChartPlaceLeadsBackToTheNumber) {
  // Walking the chart numbering forwards from chart 1 must reach each n at its place:
  // position p of chart c is person (first person of chart c) * 2^(depth of p) + offset.
  // The first person of chart c is found from chart 1 by the continuation rule.
  std::vector<int64_t> firstOfChart(70000, 0);
  firstOfChart[1] = 1;
  // The next chart number is above c, so a chart's first person is known before the loop reaches
  // that chart. Chart 4369 is the highest one needed for numbers below 65536, and the last number
  // written, 69905, fits the table.
  for (int64_t c = 1; c < 4370; ++c) {
    for (int64_t p = 16; p <= 31; ++p) {
      const int64_t next = 16 * (c - 1) + p - 14;
      firstOfChart[static_cast<size_t>(next)] = firstOfChart[static_cast<size_t>(c)] * 16 + (p - 16);
    }
  }
  for (int64_t n = 1; n < 65536; ++n) {
    const ChartPlace pl = ChartPosition(n);
    const int depth = Generation(pl.position) - 1;
    const int64_t start = firstOfChart[static_cast<size_t>(pl.chart)];
    // For 255 the chart is 17, whose first person is 31; position 15 is three generations deep, so
    // 31 * 8 + 7 = 255.
    ASSERT_EQ((start << depth) + (pl.position - (int64_t{1} << depth)), n) << n;
    // A second place is only possible for the person who starts a chart.
    ASSERT_LE(pl.position, pl.hasSecond ? 1 : 31);
  }
}

}  // namespace
}  // namespace ancalc
