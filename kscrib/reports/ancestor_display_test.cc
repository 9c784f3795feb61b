#include "kscrib/reports/ancestor_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "kscrib/reports/report_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

// The person screen beneath: its current person and the persons it was asked to show.
struct FakePersonScreen : AncestorDisplayHost {
  int current = 0;
  std::vector<int> shown;
  int CurrentPerson() override { return current; }
  void ShowPerson(int person) override {
    current = person;
    shown.push_back(person);
  }
};

const std::string kCornerL(1, static_cast<char>(200)), kCornerR(1, static_cast<char>(188)),
    kTee(1, static_cast<char>(203)), kTeeL(1, static_cast<char>(185)),
    kCornerT(1, static_cast<char>(187));
std::string Doubles(int n) { return std::string(static_cast<size_t>(n), static_cast<char>(205)); }
// The tile of a couple with both parents known, and of one with only the mother.
std::string Both(int w) {
  return Blanks(w) + kCornerL + Doubles(w) + kTee + Doubles(w) + kCornerR + Blanks(w + 1);
}
std::string MotherOnly(int w) { return Blanks(2 * w + 1) + kTee + Doubles(w) + kCornerR + Blanks(w + 1); }

struct AncestorDisplayTest : testing::ReportFixture {
  void SetUp() override {
    BuildFamily();
    host.current = william;
  }
  // One use of the display from the person screen's current person.
  void RunScript(const std::string& script) {
    testing::Script(hm, script);
    uint8_t key = code::kAltA;
    RunUntilKeysRunOut([&] { display.Run(key); });
  }
  FakePersonScreen host;
  AncestorDisplay display{parts, host};
};

TEST_F(AncestorDisplayTest, BracketsOfFourGenerationsWithTheirLabels) {
  RunScript("");
  EXPECT_EQ(Row(18), DoubleRules(80));
  EXPECT_EQ(Row(24), "         Parent  " + Both(15).substr(0, 63));
  EXPECT_EQ(Row(23), "    GrandParent  " + Both(7) + Both(7).substr(0, 31));
  // Adam and Eve above John and above Mary; nobody above Ann and Tom.
  EXPECT_EQ(Row(22), " Gr GrandParent  " + Both(3) + Blanks(32) + Both(3).substr(0, 15));
  // Adam and Eve have no parents: their row is empty and the rows above it are not drawn.
  EXPECT_EQ(Row(21), "2Gr GrandParent" + Blanks(65));
  EXPECT_EQ(Trim(Row(20)), "");
  // The person's name centred on row 25 with the marker on column 49.
  const std::string name = "William BAKER (#10)";
  const int col = 49 - static_cast<int>(name.size()) / 2;
  std::string expected = Blanks(col - 1) + name;
  expected[48] = 12;
  EXPECT_EQ(Trim(Row(25)), Trim(expected));
}

TEST_F(AncestorDisplayTest, TheCursorWalksTheTreeAndTheScreenFollows) {
  RunScript("{Left}{Right}{Up}{Down}{Left}{End}");
  // Peter (2), Ann (5), John (4), Peter (2), John (4), William again.
  EXPECT_EQ(host.shown, (std::vector<int>{peter, ann, john, peter, john, william}));
  EXPECT_EQ(host.current, william);
  RunScript("{Left}{Right}");
  EXPECT_EQ(display.position(), 5);
  EXPECT_EQ(Row(23).substr(0, 15), "    GrandMother");
  EXPECT_EQ(static_cast<uint8_t>(Row(23)[40]), 12);  // column 25 + 16 of generation 3, odd
  EXPECT_EQ(ErrorBeeps(), 0);
  // Ann has no parents; the person has no partner or child position.
  host.current = william;
  RunScript("{Left}{Right}{Left}{Right}{End}{Up}{Down}{F1}X");
  EXPECT_EQ(ErrorBeeps(), 6);
  host.current = william;
  RunScript("{Left}Q");
  EXPECT_EQ(host.current, peter);
  EXPECT_EQ(Row(25).substr(0, 17), "Select :   E)dit,");
  EXPECT_EQ(Row(24), DoubleRules(80));
  EXPECT_EQ(Trim(Row(20)), "");
}

TEST_F(AncestorDisplayTest, OnlyAMotherAndADeletedFather) {
  Update(william, [](PersonRecord& r) { r.father = 0; });
  RunScript("{Left}");
  EXPECT_EQ(Row(24), "         Parent  " + MotherOnly(15).substr(0, 63));
  EXPECT_EQ(ErrorBeeps(), 1);

  // A deleted father stays in the table; moving to him puts the cursor back on the child.
  Update(william, [&](PersonRecord& r) { r.father = static_cast<int16_t>(peter); });
  Update(peter, [](PersonRecord& r) { r.status = 9; });
  host.shown.clear();
  RunScript("{Left}");
  EXPECT_EQ(display.position(), 1);
  EXPECT_EQ(host.shown, std::vector<int>{william});
}

TEST_F(AncestorDisplayTest, TheSixthRowHasTwoCharacterTilesAndHomeClimbsSixFathers) {
  const int root = FullPedigree(7);
  host.current = root;
  RunScript("{Home}");
  std::string sixth;
  for (int i = 0; i < 32; ++i) sixth += kCornerL + kTeeL;
  EXPECT_EQ(Row(19).substr(17), sixth.substr(1));
  EXPECT_EQ(display.position(), 64);
  EXPECT_EQ(static_cast<uint8_t>(Row(19)[16]), 11);  // the marker on the first corner
  EXPECT_EQ(Row(19).substr(0, 16), "4Gr GrandFather ");
  host.current = root;
  RunScript("{PgUp}");
  EXPECT_EQ(display.position(), 127);
  EXPECT_EQ(Row(19)[79], 12);
  // Only fathers known in the sixth row: "╚╗" tiles.
  AncestorTable t(128);
  t.Set(64, 1);
  EXPECT_EQ(AncestorDiagramRow(t, 6).substr(0, 4), kCornerL + kCornerT + "  ");
}

}  // namespace
}  // namespace kscrib
