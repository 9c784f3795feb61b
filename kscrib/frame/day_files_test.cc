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

// The host spells its names in UTF-8; the screen shows code page 437. A letter the code page
// has shows as that letter, one cell each (so the centring and the cut count cells); one it
// lacks shows as '?'.
TEST(DayFiles, HostNamesAreShownInTheCodePage) {
  EXPECT_EQ(ShortenedPath("/home/\xc3\xbc" "n\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9/"), "/home/\x81n\x8b" "c\x94" "d\x82");
  EXPECT_EQ(FitToRow("/d/\xe6\x97\xa5/PERSONS.DAT"), "/d/?/PERSONS.DAT");
  std::string longPath = "/home/researcher/" + std::string(40, 'a') + "/\xc3\xa9t\xc3\xa9";
  EXPECT_EQ(ShortenedPath(longPath), "/home/researcher/aa ... aaaaaaaaaaaaaaaa/\x82t\x82");
}

}  // namespace
}  // namespace kscrib
