/*
 * Checks when a page counts as full, on the first page and on later ones, and how a new page
 * restarts the count.
 */
#include "kscrib/reports/page_counter.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

TEST(PageCounterTest, FirstPageKeepsTwoLinesForTheResearcherLaterPagesFillUp) {
  struct Case {
    int page, lines, linesPerPage;
    bool full;
  };
  const Case cases[] = {
      {1, 57, 60, false}, {1, 58, 60, false}, {1, 59, 60, true}, {1, 2, 2, true},
      {2, 59, 60, false}, {2, 60, 60, true},  {3, 61, 60, true}, {2, 2, 80, false},
  };
  for (const Case& c : cases) {
    PageCounter pages;
    pages.Start(c.linesPerPage);
    // SetLines comes last because each NewPage puts the heading's 2 lines in the count.
    for (int p = 1; p < c.page; ++p) pages.NewPage(2);
    pages.SetLines(c.lines);
    EXPECT_EQ(pages.PageFull(), c.full) << "page " << c.page << " lines " << c.lines;
  }
}

TEST(PageCounterTest, NewPageCountsItsHeading) {
  PageCounter pages;
  pages.Start(60);
  pages.Add(59);
  // The 59 lines are replaced, not added to.
  pages.NewPage(2);
  EXPECT_EQ(pages.page(), 2);
  EXPECT_EQ(pages.lines(), 2);
}

}  // namespace
}  // namespace kscrib
