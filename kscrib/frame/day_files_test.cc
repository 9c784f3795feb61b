/*
 * Checks the day stem and the path shortening at their edges: zero padding, a lone separator and
 * the length limit.
 */
#include "kscrib/frame/day_files.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

TEST(DayFiles, TodayStemHasNoLeadingZeroAndTwoYearDigits) {
  platform::DateTime d;
  d.year = 1946, d.month = 7, d.day = 8;
  EXPECT_EQ(TodayStem(d), "8JUL46");
  d.year = 2005, d.month = 12, d.day = 22;
  EXPECT_EQ(TodayStem(d), "22DEC05");
}

TEST(DayFiles, LongPathsAreShortenedAroundAnEllipsis) {
  EXPECT_EQ(ShortenedPath("/home/gen/"), "/home/gen");
  EXPECT_EQ(ShortenedPath("/"), "/");
  // 49 characters, 48 without the trailing separator, so it is over the limit and gets cut.
  std::string longPath = "/home/researcher/genealogy/families/smith-branch/";
  std::string shown = ShortenedPath(longPath);
  EXPECT_EQ(shown, "/home/researcher/ge ... amilies/smith-branch");
  EXPECT_EQ(shown.size(), 19u + 5u + 20u);
  // The longest path that is left whole; one more character would shorten it.
  std::string exactly44(44, 'a');
  EXPECT_EQ(ShortenedPath(exactly44), exactly44);
}

}  // namespace
}  // namespace kscrib
