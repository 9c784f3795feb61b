#include "kscrib/reports/pedigree_screen.h"

#include <gtest/gtest.h>

#include "kscrib/reports/report_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

struct PedigreeScreenTest : testing::ReportFixture {
  void SetUp() override {
    BuildFamily();
    entry.personNumberWidth = 3;
    for (size_t i = 0; i < state.image.size(); i += 2) state.image[i] = ' ';
  }
  // Each script is one use of the screen, from F3 until its keys run out.
  void RunScript(const std::string& script) {
    testing::Script(hm, script);
    uint8_t key = code::kF3;
    RunUntilKeysRunOut([&] { screen3.Run(key); });
  }
  // The name row of a position (columns from its place, 25 wide).
  std::string Text(int col, int row, int width = 25) { return Row(row).substr(col - 1, width); }
  // A line of n persons, each the father of the one before; returns the first.
  int FatherLine(int n) {
    int child = AddPerson("LINE", "P0", kSexMale);
    const int first = child;
    for (int i = 1; i < n; ++i) {
      const int father = AddPerson("LINE", "P" + std::to_string(i), kSexMale);
      Update(child, [&](PersonRecord& r) { r.father = static_cast<int16_t>(father); });
      child = father;
    }
    return first;
  }
  PedigreeScreenState state;
  PedigreeScreen screen3{parts, state};
};

TEST_F(PedigreeScreenTest, FourGenerationsWithTheCousinTwiceAndTheSpouse) {
  RunScript("P7{Enter}");
  EXPECT_EQ(Row(1).substr(0, 30), "Select :  P)erson #,   Q)uit? ");
  EXPECT_EQ(Text(3, 16, 8), "Spouse :");
  EXPECT_EQ(Row(25).substr(0, 30), "Note : Names MAY be shortened.");
  EXPECT_EQ(Text(2, 13), Padded("Peter BAKER (#7)", 25));
  EXPECT_EQ(Text(2, 14, 6), "#7" + SingleRules(4));
  EXPECT_EQ(Trim(Text(2, 15)), "8 Jul 1846^1901");
  EXPECT_EQ(Text(2, 7), Padded("John BAKER (#3)", 25));
  EXPECT_EQ(Text(2, 19), Padded("Ann DOYLE (#5)", 25));
  EXPECT_EQ(Text(2, 21), Blanks(25));  // Ann: no dates
  EXPECT_EQ(Text(28, 4), Padded("Adam BAKER (#1)", 25));
  EXPECT_EQ(Text(28, 10), Padded("Eve CLARK (#2)", 25));
  EXPECT_EQ(Text(28, 16), Blanks(25));  // Ann has no parents
  EXPECT_EQ(Text(28, 17, 6), SingleRules(6));
  EXPECT_EQ(Text(54, 2), Blanks(25));
  // The spouse of Peter's own record.
  EXPECT_EQ(Text(11, 16, 5), "#8   ");
  EXPECT_EQ(Text(2, 17), Padded("Sarah EVANS (#8)", 25));
}

TEST_F(PedigreeScreenTest, WalkingUpAndBackWithTheBeeps) {
  // Up to Peter, down to his mother Ann, who has no parents: Up and Down beep, Right always.
  RunScript("P10{Enter}{Up}{Down}{Up}{Down}{Right}");
  EXPECT_EQ(Text(2, 13), Padded("Ann DOYLE (#5)", 25));
  EXPECT_EQ(ErrorBeeps(), 3);
  EXPECT_EQ(state.depth, 3);
  RunScript("P10{Enter}{Up}{Down}{Left}");
  EXPECT_EQ(Text(2, 13), Padded("Peter BAKER (#7)", 25));
  RunScript("P10{Enter}{Up}{Up}{Home}");
  EXPECT_EQ(Text(2, 13), Padded("William BAKER (#10)", 25));
  EXPECT_EQ(state.depth, 1);
  RunScript("P10{Enter}{Up}{Up}{End}{Left}{Home}");
  EXPECT_EQ(ErrorBeeps(), 5);
  // No line goes on past positions 8 to 15 of William's picture.
  for (int row : {3, 6, 9, 12, 15, 18, 21, 24}) EXPECT_EQ(Row(row)[79], ' ') << row;
}

TEST_F(PedigreeScreenTest, PWithANumberThatIsNoPersonKeepsTheWalkAndThePicture) {
  Update(tom, [](PersonRecord& r) { r.status = 7; });
  RunScript("P10{Enter}{Up}P6{Enter}P400{Enter}");
  EXPECT_EQ(ErrorBeeps(), 2);
  EXPECT_EQ(Text(2, 13), Padded("Peter BAKER (#7)", 25));
  EXPECT_EQ(state.depth, 2);
  RunScript("{Left}");
  EXPECT_EQ(Text(2, 13), Padded("William BAKER (#10)", 25));
}

TEST_F(PedigreeScreenTest, WalkingNeedsAPictureAndStopsAtTwentyRoots) {
  RunScript("{Up}{Home}");
  EXPECT_EQ(ErrorBeeps(), 2);
  const int first = FatherLine(25);
  std::string ups;
  for (int i = 0; i < 19; ++i) ups += "{Up}";
  RunScript("P" + std::to_string(first) + "{Enter}" + ups);
  EXPECT_EQ(ErrorBeeps(), 2);
  EXPECT_EQ(state.depth, 20);
  EXPECT_EQ(Text(2, 13), Padded("P19 LINE (#" + std::to_string(first + 19) + ")", 25));
  // Position 8, the root's great-grandfather, has a father: the line goes on.
  EXPECT_EQ(Row(3)[79], '+');
  RunScript("{Up}");
  EXPECT_EQ(ErrorBeeps(), 3);
}

TEST_F(PedigreeScreenTest, TheLastPictureAndWalkAreKeptBetweenUses) {
  RunScript("P10{Enter}{Esc}");
  EXPECT_EQ(Trim(Row(13)), "");  // the screen under it is back
  RunScript("Z");
  EXPECT_EQ(Text(2, 13), Padded("William BAKER (#10)", 25));
  RunScript("{Up}");
  EXPECT_EQ(Text(2, 13), Padded("Peter BAKER (#7)", 25));
}

}  // namespace
}  // namespace kscrib
