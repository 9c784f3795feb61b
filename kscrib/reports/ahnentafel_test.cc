/*
 * Checks the printed ahnentafel chart and its screen version line by line, using the small family
 * or the full pedigrees the base fixture can build. Printed captures what Chart writes for one
 * person; RunScript drives the whole dialogue through Run and leaves the result to be read from
 * the screen rows. The rule and banner lines of the printed chart are 97 characters long, 5
 * blanks, 90 columns and CR LF, and some tests cut the text by that length.
 */
#include "kscrib/reports/ahnentafel.h"

#include <gtest/gtest.h>

#include "kscrib/reports/report_test_support.h"
#include "kscrib/text/text.h"

#include <algorithm>

namespace kscrib {
namespace {

struct AhnentafelTest : testing::ReportFixture {
  void SetUp() override {
    // withFamily is read here and not during construction, so a derived fixture's constructor can
    // still clear it: GoogleTest calls SetUp after the whole object is built.
    if (withFamily) BuildFamily();
    screen.BuildAhnentafelImage();
    entry.personNumberWidth = 3;
    Researcher("Jane Roe", "1 Main St, Salem");
  }
  std::string Printed(int person, uint8_t key) {
    return DocumentOf([&] { chart.Chart(person, key); });
  }
  // Runs the chart's dialogue over the scripted keys.
  void RunScript(uint8_t key, const std::string& script) {
    testing::Script(hm, script);
    RunUntilKeysRunOut([&] { chart.Run(key); });
  }

  AhnentafelChart chart{parts, screen.Buf(Buffer::kAhnentafelImage)};
  bool withFamily = true;
};

// Full pedigrees only, numbered from 1.
struct AhnentafelPedigreeTest : AhnentafelTest {
  AhnentafelPedigreeTest() { withFamily = false; }
};

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first: without it the unsigned subtraction would wrap for a text
  // shorter than end, and compare would throw out_of_range.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

constexpr char kRule[] =
    "     ==========================================================================================\r\n";
constexpr char kGeneration[] = "     -------------------------------------- GENERATION ";
constexpr char kGenerationEnd[] = " -------------------------------------\r\n";
constexpr char kEndOfChart[] =
    "     ====================================== END OF CHART ======================================\r\n";
constexpr char kFooter[] = "\r\n     From: Jane Roe, 1 Main St, Salem\r\n\f\r\n";

// The extra blank makes one-digit and two-digit generations equally long, which the cut by 97
// characters relies on.
std::string Generation(int n) { return kGeneration + std::string(n < 10 ? " " : "") +
                                       std::to_string(n) + kGenerationEnd; }

// Ancestor n has father 2n and mother 2n + 1. John (4) and Mary (7) are both children of Adam and
// Eve, who therefore come out as 8 and 9 and again as 14 and 15; 10 to 13 are absent because Ann
// (5) and Tom (6) have no parents here. Marriages stand with the husband: the mothers' lines carry
// none.
TEST_F(AhnentafelTest, PrintedChartOfACousinMarriageListsTheCommonAncestorsTwice) {
  const std::string adam =
      " Adam BAKER (#1) born 1 May 1795, Salem; Married (1820 Salem) Eve CLARK (#2); died\r\n"
      "           1860, Salem.\r\n";
  EXPECT_EQ(Printed(william, code::kShiftF5),
            "     THE KINSCRIBE             AHNENTAFEL CHART FOR WILLIAM BAKER                    "
            "4 Mar 1990\r\n" + std::string(kRule) +
            Generation(1) +
            "         1 William BAKER (#10) born 2 Jan 1872, Salem.\r\n" +
            Generation(2) +
            "         2 Peter BAKER (#7) born 8 Jul 1846, Boston; Married (1870 Salem) Sarah "
            "EVANS (#8);\r\n"
            "           Married (1880) Lucy FOX (#9); died 1901, Salem.\r\n"
            "         3 Sarah EVANS (#8) born 1848.\r\n" +
            Generation(3) +
            "         4 John BAKER (#3) born 4 Mar 1822, Boston; Married (1845) Ann DOYLE (#5).\r\n"
            "         5 Ann DOYLE (#5) born ____.\r\n"
            "         6 Tom EVANS (#6) born ____; Married (1846 Lowell) Mary BAKER (#4).\r\n"
            "         7 Mary BAKER (#4) born 1825; died Lowell.\r\n" +
            Generation(4) +
            "         8" + adam +
            "         9 Eve CLARK (#2) born 1798.\r\n"
            "        14" + adam +
            "        15 Eve CLARK (#2) born 1798.\r\n" +
            kEndOfChart + kFooter);
}

TEST_F(AhnentafelTest, SingleSurnameTafelFollowsFathersOnly) {
  const std::string text = Printed(mary, code::kAltF5);
  EXPECT_NE(text.find("MALE TAFEL CHART FOR MARY BAKER"), std::string::npos);
  EXPECT_NE(text.find(Generation(2) + "         2 Adam BAKER (#1)"), std::string::npos);
  // Adam's line can name Eve as his wife, so the search includes "born", which marks an entry of
  // her own.
  EXPECT_EQ(text.find("Eve CLARK (#2) born"), std::string::npos);
  EXPECT_NE(text.find(kEndOfChart + std::string(kFooter)), std::string::npos);
}

TEST_F(AhnentafelTest, GenerationLimitEndsWithEndOfAvailableSpace) {
  const std::string space =
      "     " + Repeat('=', 33) + " END OF AVAILABLE SPACE " + Repeat('=', 33) + "\r\n";
  auto after = [](const std::string& text) { return text.substr(text.find(Generation(1)) + 97); };
  settings.run().generations = 1;
  // Parents exist: only the space runs out.
  EXPECT_EQ(after(Printed(william, code::kShiftF5)),
            "         1 William BAKER (#10) born 2 Jan 1872, Salem.\r\n" + space + kFooter);
  // No parents: both banners.
  EXPECT_EQ(after(Printed(lucy, code::kShiftF5)),
            "         1 Lucy FOX (#9) born ____; Married (1880) Peter BAKER (#7).\r\n" +
                std::string(kEndOfChart) + space + kFooter);
  // Parents running out exactly at the limit: both too.
  settings.run().generations = 4;
  const std::string text = Printed(william, code::kShiftF5);
  const std::string end = kEndOfChart + space + kFooter;
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(AhnentafelPedigreeTest, PagesBreakBetweenAncestorsWithTheResearcherLineOnPageOne) {
  const int root = FullPedigree(6);
  const std::string text = Printed(root, code::kShiftF5);
  std::vector<std::string> pages;
  // A page is the text before a form feed. What follows the last one, the CR LF that closes the
  // document, is not taken as a page.
  for (size_t at = 0, ff; (ff = text.find('\f', at)) != std::string::npos; at = ff + 1) {
    pages.push_back(text.substr(at, ff - at));
  }
  ASSERT_EQ(pages.size(), 2u);
  auto lines = [](const std::string& page) {
    return static_cast<int>(std::count(page.begin(), page.end(), '\n'));
  };
  // 2 heading lines, 58 lines of ancestors and generations; the researcher line below them.
  EXPECT_EQ(lines(pages[0]), 61);
  EXPECT_TRUE(EndsWith(pages[0], ".\r\n\r\n     From: Jane Roe, 1 Main St, Salem\r\n"));
  EXPECT_EQ(pages[1].substr(0, pages[1].find('\n') + 1),
            "     THE KINSCRIBE " + Blanks(15) + "AHNENTAFEL CHART FOR P1 ROOT -p2-\r\n");
  EXPECT_EQ(pages[1].substr(pages[1].find('\n') + 1, 97), kRule);
  EXPECT_EQ(pages[1].find("From: Jane Roe"), std::string::npos);
  EXPECT_NE(pages[1].find(kEndOfChart), std::string::npos);
}

TEST_F(AhnentafelPedigreeTest, ScreenChartPausesEveryTwentyLines) {
  RunScript(code::kF5, "P" + std::to_string(FullPedigree(5)) + "{Enter}");
  EXPECT_EQ(Row(1).substr(0, 16), "<<< AHNENTAFEL C");  // the clock sits on the rest
  EXPECT_EQ(Row(1).substr(35, 14), "#1 P1 ROOT    ");
  EXPECT_EQ(Row(4).substr(0, 18), "TAFEL# PERSON NAME");
  EXPECT_EQ(Row(4).substr(59), "BIRTH        DEATH   ");
  EXPECT_EQ(Row(5), Repeat('*', 33) + " Generation 1 " + Repeat('*', 33));
  EXPECT_EQ(Row(6).substr(0, 28), "     1 #  1 P1 ROOT         ");
  EXPECT_EQ(Row(6).substr(54), "\xB3            \xB3            ");
  EXPECT_EQ(Row(23).substr(0, 24), "    15 # 29 P29 ROOTMMM ");
  EXPECT_EQ(Row(24), Repeat('*', 33) + " Generation 5 " + Repeat('*', 33));
  EXPECT_EQ(Row(25), "Press any key to continue scanning, <ESC> to Exit." + Blanks(30));
}

TEST_F(AhnentafelPedigreeTest, EscAtThePauseStopsWithoutTheEndBanner) {
  RunScript(code::kF5, "P" + std::to_string(FullPedigree(5)) + "{Enter}{Esc}");
  EXPECT_EQ(Trim(Row(25)), "");
  for (int r = 5; r <= 25; ++r) EXPECT_EQ(Row(r).find("END OF CHART"), std::string::npos) << r;
  EXPECT_EQ(Row(2).substr(0, 28), "Select :  P)erson #,   Q)uit");
}

TEST_F(AhnentafelPedigreeTest, AKeyDuringPrintingAsksToCancel) {
  const int root = FullPedigree(6);
  // The key is queued before printing starts and the script holds just this one, so it both
  // interrupts the chart and answers the question.
  testing::Script(hm, "Y");
  const std::string text = Printed(root, code::kShiftF5);
  // The chart stops after the ancestor at which the key was seen.
  const std::string cancelled = "     " + Repeat('=', 30) + " REMAINDER OF CHART CANCELLED " +
                                Repeat('=', 30) + "\r\n" + kFooter;
  ASSERT_TRUE(EndsWith(text, cancelled)) << text;
  // What precedes the banner must end with a finished line; a chart cut inside an entry would fail
  // here.
  EXPECT_TRUE(EndsWith(text.substr(0, text.size() - cancelled.size()), ".\r\n"));
  EXPECT_EQ(text.find("END OF CHART"), std::string::npos);
  EXPECT_EQ(text.find("GENERATION  6"), std::string::npos);
}

TEST_F(AhnentafelTest, ScreenLinesOfDeletedAndFarAncestors) {
  DeletePersonRecord(sarah);
  RunScript(code::kF5, "P" + std::to_string(william) + "{Enter}");
  EXPECT_EQ(Row(9), "     3 #  8 THIS PERSON IS DELETED." + Blanks(45));
  EXPECT_EQ(Row(11).substr(0, 30), "     4 #  3 John BAKER        ");
  // The deleted Sarah's parents are not followed: Tom (6) and Mary (7) are missing, so generation
  // 3 takes rows 10 to 12, generation 4 rows 13 to 15, and the end banner row 16.
  EXPECT_EQ(Row(16), Repeat('*', 33) + " END OF CHART " + Repeat('*', 33));
  // Numbers of generations 21 to 23 have seven digits: the line is clipped at column 80.
  const std::string line =
      AhnentafelScreenLine(AncestorEntry{5, AhnentafelNumber(4194304)}, Blanks(67) + "DEATH");
  // 4194304 is 2^22, the first number of generation 23. Its prefix takes 13 columns and the blanks
  // 67, which makes 80 already, so DEATH falls off the end.
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(0, 13), "4194304 #  5 ");
}

TEST_F(AhnentafelTest, APersonNumberNotInUseBeepsAndPromptsAgain) {
  RunScript(code::kF5, "P400{Enter}");
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_EQ(Row(2).substr(0, 28), "Select :  P)erson #,   Q)uit");
  // Run reports through its reference argument. RunScript takes the key by value and would lose
  // the result, so this part calls Run directly.
  uint8_t key = code::kF5;
  testing::Script(hm, "Q");
  chart.Run(key);
  EXPECT_EQ(key, code::kNoOp);
}

}  // namespace
}  // namespace kscrib
