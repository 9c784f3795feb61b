/*
 * Checks the descendant list as printed text, as screen rows and as a count, over a family of
 * eleven people that the fixture builds. Printed captures what List sends to the output channel,
 * while RunScript feeds keys to the whole dialogue and the test then reads the rows left on the
 * screen. Persons a test adds are numbered on from 12, so the expected texts depend on the order
 * of the AddPerson calls.
 */
#include "kscrib/reports/descendants.h"

#include <gtest/gtest.h>

#include "kscrib/reports/report_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

struct DescendantsTest : testing::ReportFixture {
  void SetUp() override {
    BuildFamily();
    entry.personNumberWidth = 3;
    Researcher("Jane Roe", "1 Main St, Salem");
  }
  // Calls List directly, past the selection and confirmation of Run. The list is still its own
  // watch, so a key scripted beforehand can interrupt it.
  std::string Printed(int person) {
    return DocumentOf([&] { list.List(person, true); });
  }
  void RunScript(uint8_t key, const std::string& script) {
    testing::Script(hm, script);
    RunUntilKeysRunOut([&] { list.Run(key); });
  }
  ScreenBuffer prepared{};
  DescendantList list{parts, prepared};
};

// The name and address must match those given to Researcher in SetUp.
constexpr char kFooter[] = "\r\n       From: Jane Roe, 1 Main St, Salem\r\n\f\r\n";

// The closing rule shrinks by the digits of the number, so the line stays 124 columns wide after
// the margin: for 7 that is 18 + 1 + 45 + 60.
std::string Total(int n) {
  return "       ========== TOTAL: " + std::to_string(n) +
         " Descendant Listings (not including Spouses) " +
         Repeat('=', 61 - static_cast<int>(std::to_string(n).size())) + "\r\n";
}

TEST_F(DescendantsTest, PrintedListOfFourGenerationsWithACousinMarriage) {
  EXPECT_EQ(Printed(adam),
            "       THE KINSCRIBE " + Blanks(33) + "DESCENDANTS OF ADAM BAKER" + Blanks(42) +
                "4 Mar 1990\r\n       " + Repeat('=', 124) + "\r\n"
                "       Adam BAKER (#1) b. 1 May 1795; d. 1860.\r\n"
                "       sp-Eve CLARK (#2) b. 1798.\r\n"
                "       -  1--John BAKER (#3) b. 4 Mar 1822.\r\n"
                "       -  sp-Ann DOYLE (#5).\r\n"
                "       -  -  2--Peter BAKER (#7) b. 8 Jul 1846; d. 1901.\r\n"
                "       -  -  sp-Sarah EVANS (#8) b. 1848.\r\n"
                "       -  -  -  3--William BAKER (#10) b. 2 Jan 1872.\r\n"
                "       -  -  sp-Lucy FOX (#9).\r\n"
                "       -  -  -  3--George BAKER (#11).\r\n"
                "       -  1--Mary BAKER (#4) b. 1825.\r\n"
                "       -  sp-Tom EVANS (#6).\r\n"
                "       -  -  2--Sarah EVANS (#8) b. 1848.\r\n"
                "       -  -  sp-Peter BAKER (#7) b. 8 Jul 1846; d. 1901.\r\n"
                "       -  -  -  3--William BAKER (#10) b. 2 Jan 1872.\r\n" +
                Total(7) + kFooter);
  // Adam and the spouse lines are not counted. William is counted twice, because he is reached
  // once through Peter and once through Sarah.
  EXPECT_EQ(list.descendants(), 7);
}

TEST_F(DescendantsTest, ScreenListWithTheRunningCountAndTheTotal) {
  RunScript(code::kF6, "P1{Enter}Y");
  EXPECT_EQ(Row(1).substr(0, 16), "<<< DESCENDANTS ");
  // Rows are compared at their full 80 columns, so text left over from an earlier screen would
  // fail: 22 characters and 58 blanks here.
  EXPECT_EQ(Row(3), "Gen  0 Adam BAKER (#1)" + Blanks(58));
  EXPECT_EQ(Row(4), "Gen  0 s-Eve CLARK (#2)" + Blanks(57));
  EXPECT_EQ(Row(9), "Gen  3 - - - William BAKER (#10)" + Blanks(48));
  EXPECT_EQ(Row(10), "Gen  2 - - s-Lucy FOX (#9)" + Blanks(54));
  EXPECT_EQ(Row(16), "Gen  3 - - - William BAKER (#10)" + Blanks(48));
  // The fourteen lines of the list fill rows 3 to 16, which puts the total on row 17.
  EXPECT_EQ(Row(17), " TOTAL: 7 Descendant Listings" + Blanks(51));
}

TEST_F(DescendantsTest, NoChildrenAndTheGenerationLimit) {
  const std::string text0 = Printed(george);
  // The heading line ends at offset 131 (7 + 124), so a search from 140 finds the break after the
  // rule below it, where the list proper starts.
  EXPECT_EQ(text0.substr(text0.find("\r\n", 140) + 2), "       George BAKER (#11).\r\n" + Total(0) + kFooter);
  RunScript(code::kF6, "P11{Enter}Y");
  EXPECT_EQ(Trim(Row(4)), "");  // no total line for a count of 0
  // One generation leaves John and Mary, hence the count of 2 below.
  settings.run().generations = 1;
  const std::string text = Printed(adam);
  EXPECT_NE(text.find("1--Mary BAKER"), std::string::npos);
  EXPECT_EQ(text.find("2--"), std::string::npos);
  EXPECT_EQ(list.descendants(), 2);
}

TEST_F(DescendantsTest, ABrotherWhoMarriedHisBrothersWidowGetsHisOwnSpouseLine) {
  // Tom's sons: Abel with Lucy, then Cain with Lucy; Dan with no other parent recorded. Each
  // son's children get the spouse line of their own other parent, whoever came before.
  const int abel = AddPerson("EVANS", "Abel", kSexMale, tom, 0, 1);
  // Cain's children have the same other parent as Abel's, listed just before, and Lucy's line must
  // still appear again.
  const int cain = AddPerson("EVANS", "Cain", kSexMale, tom, 0, 2);
  const int dan = AddPerson("EVANS", "Dan", kSexMale, tom, 0, 3);
  AddPerson("EVANS", "Seth", kSexMale, abel, lucy, 1);
  AddPerson("EVANS", "Enos", kSexMale, cain, lucy, 1);
  // Ira has no other parent, so he follows Dan without a spouse line.
  AddPerson("EVANS", "Ira", kSexMale, dan, 0, 1);
  const std::string text = Printed(tom);
  const std::string body = text.substr(text.find("Tom EVANS (#6).\r\n"));
  // The first equals sign belongs to the total line, so the expected text ends with that line's
  // margin of seven blanks.
  EXPECT_EQ(body.substr(0, body.find("=")),
            "Tom EVANS (#6).\r\n"
            "       -  1--Abel EVANS (#12).\r\n"
            "       -  sp-Lucy FOX (#9).\r\n"
            "       -  -  2--Seth EVANS (#15).\r\n"
            "       -  1--Cain EVANS (#13).\r\n"
            "       -  sp-Lucy FOX (#9).\r\n"
            "       -  -  2--Enos EVANS (#16).\r\n"
            "       -  1--Dan EVANS (#14).\r\n"
            "       -  -  2--Ira EVANS (#17).\r\n"
            "       sp-Mary BAKER (#4) b. 1825.\r\n"
            "       -  1--Sarah EVANS (#8) b. 1848.\r\n"
            "       -  sp-Peter BAKER (#7) b. 8 Jul 1846; d. 1901.\r\n"
            "       -  -  2--William BAKER (#10) b. 2 Jan 1872.\r\n       ");
}

TEST_F(DescendantsTest, DeepLinesMarkEveryFifthLevelAndPagesBreakAtSixty) {
  int parent = lucy;
  // Each person is the parent of the next, so G7 is number 18 at level 7. The sixty children added
  // below then fill more than one page.
  for (int i = 0; i < 7; ++i) parent = AddPerson("LINE", "G" + std::to_string(i + 1), kSexMale, 0, parent, 1);
  for (int i = 0; i < 60; ++i) AddPerson("MANY", "C" + std::to_string(i + 1), kSexMale, 0, parent, 1);
  const std::string text = Printed(lucy);
  EXPECT_NE(text.find("       -  -  -  -  -  |  -  7--G7 LINE (#18).\r\n"), std::string::npos);
  const size_t ff = text.find('\f');
  ASSERT_NE(ff, std::string::npos);
  const std::string page1 = text.substr(0, ff);
  // The page is full at 59 lines; the rule and the researcher line follow.
  EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 61);
  EXPECT_TRUE(page1.ends_with("       " + Repeat('=', 124) + "\r\n       From: Jane Roe, 1 Main St, Salem\r\n"));
  EXPECT_EQ(text.substr(ff + 1, 16), "       THE KINSC");
  EXPECT_NE(text.find("DESCENDANTS OF LUCY FOX -p2-\r\n"), std::string::npos);
  // Seven in the chain, sixty children and George make 68.
  EXPECT_EQ(list.descendants(), 68);  // with George
  EXPECT_TRUE(text.ends_with(Total(68) + "\f\r\n"));  // no researcher line on page 2
}

TEST_F(DescendantsTest, AKeyAsksToCancelAndYStopsTheList) {
  testing::Script(hm, "Y");
  const std::string text = Printed(adam);
  // George comes late in the walk, so his absence shows that it ended early. The total line is
  // still printed.
  EXPECT_EQ(text.find("3--George"), std::string::npos);
  EXPECT_NE(text.find(" Descendant Listings (not including Spouses) "), std::string::npos);
}

}  // namespace
}  // namespace kscrib
