/*
 * Prints individual sheets of a small recorded family and compares the text, from one whole
 * document down to single sections and page breaks. The tests start from BuildRecordedFamily,
 * change records or settings where needed, and capture print jobs through Printed. The expected
 * strings fix the layout: a margin of 5 blanks, labels right-aligned to their colon, and following
 * lines that start in the column of the text above them.
 */
#include "kscrib/reports/individual_sheet.h"

#include <gtest/gtest.h>

#include "kscrib/reports/report_test_support.h"
#include "kscrib/reports/sheet_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

// A new IndividualSheet is built in each call, so page and line counts start afresh however many
// sheets a test prints.
struct IndividualSheetTest : testing::SheetFixture {
  std::string Printed(int person) {
    return DocumentOf([&] { IndividualSheet(parts, records).Print(person); });
  }
};

TEST_F(IndividualSheetTest, ThePersonWithEveryKindOfRecord) {
  BuildRecordedFamily();
  // The document is compared as one string, so even a changed blank fails. The section headings
  // fill 90 columns after the margin: "-- HISTORY NOTES " takes 17 and 73 hyphens follow, "--
  // SOURCES " takes 11 and 79 follow.
  EXPECT_EQ(Printed(peter),
            "     THE KINSCRIBE                INDIVIDUAL SHEET FOR PETER BAKER                   4 Mar 1990\r\n"
            "     ==========================================================================================\r\n"
            "       FULL NAME: Peter BAKER (#7)\r\n"
            "            BORN: 8 Jul 1846 Boston.\r\n"
            "      CHRISTENED: 1 Aug 1846 Boston; [NOTE: at home].\r\n"
            "         SPOUSES: Married Sarah EVANS (#8) 1870 Salem [NOTE: by the mayor].\r\n"
            "                  Divorced Lucy FOX (#9) 1880 (1890).\r\n"
            "                  Listed as Spouse by Ann DOYLE (#5).\r\n"
            "            DIED: 1901 Salem.\r\n"
            "          BURIED: Oak Hill Cemetery, Salem [NOTE: north gate].\r\n"
            "       TOMBSTONE: Peter BAKER Born: 1846; Died: 1901; Inscription: At rest.\r\n"
            "            WILL: 1899 (1902) Salem; [NOTE: to his sons].\r\n"
            "     IMMIGRATION: 1850 to Boston from Leeds, ENGLAND.\r\n"
            "      OCCUPATION: cooper\r\n"
            "          FATHER: John BAKER (#3)\r\n"
            "          MOTHER: Ann DOYLE (#5)\r\n"
            "         PARENTS: Also listed as parents are: Tom EVANS (#6) and Mary BAKER (#4).\r\n"
            "      ORDINANCES: Seal to Parent: 2 Feb 1900 SP\r\n"
            "                  Baptism: 3 Mar 1900 B\r\n"
            "                  Endowment:  \r\n"
            "                  Seal to Spouse: 4 Apr 1900 SS\r\n"
            "            NOTE: a quiet man\r\n"
            "        CHILDREN: William BAKER (#10)\r\n"
            "                  George BAKER (#11)\r\n"
            "\r\n"
            "     -- HISTORY NOTES " + Repeat('-', 73) + "\r\n"
            "     He came from Boston.\r\n"
            "     He made barrels.\r\n"
            "\r\n"
            "     -- SOURCES " + Repeat('-', 79) + "\r\n"
            "     Name....Parish register\r\n"
            "     Birth...Family bible\r\n"
            "     ==========================================================================================\r\n"
            "     From: Jane Roe, 1 Main St, Salem\r\n"
            "\f\r\n");
}

TEST_F(IndividualSheetTest, SpousesLivingAndWrapping) {
  BuildRecordedFamily();
  // No marriage and no spouse field: the label alone. A living person: LOCATION.
  Update(william, [&](PersonRecord& r) {
    r.deathDate = StoredDate::TextDate(textDates.AddText("Living"));
    // The first two words take 40 + 1 + 30 = 71 characters and fit in 77 columns. With the next
    // blank and word the line would be 92, so the third word wraps.
    r.note = Place(std::string(40, 'x') + " " + std::string(30, 'y') + " " + std::string(20, 'z'));
  });
  const std::string text = Printed(william);
  // The line end inside the pattern proves that nothing follows the label.
  EXPECT_NE(text.find("\r\n         SPOUSES: \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n        LOCATION: Living.\r\n"), std::string::npos);
  // The note is cut at the last blank within 90 - 13 columns.
  EXPECT_NE(text.find("\r\n            NOTE: " + std::string(40, 'x') + " " + std::string(30, 'y') +
                      "\r\n                  " + std::string(20, 'z') + "\r\n"),
            std::string::npos);
  // Named as spouse in the own record without a marriage record.
  Update(george, [&](PersonRecord& r) { r.spouse = static_cast<int16_t>(ann); });
  EXPECT_NE(Printed(george).find("\r\n         SPOUSES: Ann DOYLE (#5) is named as Spouse.\r\n"),
            std::string::npos);
}

// Pages by lines per page: the researcher line at the foot of page 1, then the heading with
// the page number.
TEST_F(IndividualSheetTest, PagesBreakWithTheResearcherLineOnPageOne) {
  BuildRecordedFamily();
  // Forty more history lines carry the sheet past 60 lines but not past 80, hence two pages, one
  // page, and four at 20 lines.
  for (int i = 0; i < 40; ++i) history[peter].push_back("line " + std::to_string(i));
  struct Case {
    bool eight;
    int lines;
    int pages;
  };
  for (const Case c : {Case{false, 60, 2}, Case{true, 80, 1}, Case{false, 20, 4}}) {
    SCOPED_TRACE(c.lines);
    settings.SetEightLinesPerInch(c.eight);
    // Settings carry over from one case to the next, so each case sets both the switch and the
    // count that goes with it.
    c.eight ? settings.SetLinesPerPage8(c.lines) : settings.SetLinesPerPage6(c.lines);
    const std::string text = Printed(peter);
    const std::string footer = "     From: Jane Roe, 1 Main St, Salem\r\n";
    // A form feed follows each page, the last one included, so their number is the number of
    // pages.
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\f')), c.pages);
    size_t start = 0;
    for (int page = 1; page <= c.pages; ++page) {
      // A page runs from just after one form feed to just before the next. The line end after the
      // last form feed belongs to no page.
      const size_t end = text.find('\f', start);
      const std::string body = text.substr(start, end - start);
      // Page 1 ends with a blank line, the rule and the researcher line; the four ordinance
      // lines are counted without a check.
      EXPECT_LE(std::count(body.begin(), body.end(), '\n'), c.lines + (page == 1 ? 3 : 0) + 4);
      if (page > 1) {
        EXPECT_TRUE(body.starts_with("     THE KINSCRIBE                INDIVIDUAL SHEET FOR "
                                     "PETER BAKER -p" + std::to_string(page) + "-\r\n"));
      }
      EXPECT_EQ(body.ends_with(footer), page == 1) << page;
      start = end + 1;
    }
  }
}

TEST_F(IndividualSheetTest, AMarriageWithOnlyTheSecondDatePrintsItWithoutParentheses) {
  BuildRecordedFamily();
  ChangeMarriage(john, ann, [&](MarriageRecord& m) {
    // With both dates present the second stands in parentheses, as in "1880 (1890)". Here the
    // first is emptied, so the second must stand alone.
    m.date = StoredDate{};
    m.secondDate = Year(1844);
  });
  EXPECT_NE(Printed(john).find("\r\n         SPOUSES: Married Ann DOYLE (#5) 1844.\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kscrib
