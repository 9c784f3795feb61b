#include "kscrib/reports/pedigree_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "kscrib/reports/report_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

// The chart in the document file: every string empty but the bar "|"; W = 131, C = 37, m = 3,
// bar columns 8, 49 and 90.
struct PedigreeChartTest : testing::ReportFixture {
  void SetUp() override {
    BuildFamily();
    entry.personNumberWidth = 3;
    Researcher("Jane Roe", "1 Main St, Salem");
  }
  // The printed lines without their CR LF; the last one holds the job's form feed.
  std::vector<std::string> Lines(int person) {
    const std::string text = DocumentOf([&] { chart.Print(person); });
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
      lines.push_back(text.substr(from, at - from));
    }
    EXPECT_EQ(from, text.size());
    return lines;
  }
  // Body line n (1..81) of lines.
  static const std::string& Body(const std::vector<std::string>& lines, int n) {
    return lines.at(static_cast<size_t>(n + 2));
  }
  void RunScript(const std::string& script) {
    testing::Script(hm, script);
    uint8_t key = code::kShiftF3;
    RunUntilKeysRunOut([&] { chart.Run(key); });
  }
  PedigreeChart chart{parts};
};

std::string Spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string At(int column, const std::string& text) { return Spaces(column - 1) + text; }

TEST_F(PedigreeChartTest, GeometryFollowsTheCompressedWidth) {
  const PedigreeGeometry g = PedigreeGeometry::Of(131, 4);
  EXPECT_EQ(g.column, 37);
  EXPECT_EQ(g.margin, 3);
  EXPECT_EQ(g.Bar(1), 8);
  EXPECT_EQ(g.Bar(2), 49);
  EXPECT_EQ(g.Bar(3), 90);
  const PedigreeGeometry wide = PedigreeGeometry::Of(160, 4);
  EXPECT_EQ(wide.column, 46);
  EXPECT_EQ(wide.margin + 3 * wide.column + 17, 160);
}

TEST_F(PedigreeChartTest, ChartOfFourGenerationsWithACousinMarriage) {
  const std::vector<std::string> l = Lines(william);
  ASSERT_EQ(l.size(), 84u);  // 3 heading lines and 81 body lines, the last one ended by the job
  EXPECT_EQ(l[0], "    THE KINSCRIBE " + Spaces(36) + "PEDIGREE OF WILLIAM BAKER" + Spaces(42) +
                      "4 Mar 1990");
  EXPECT_EQ(l[1], "    " + Repeat('=', 127));
  // A researcher name of more than 6 characters ends the line; the address opens line 1.
  EXPECT_EQ(l[2], "    From: Jane Roe, ");
  EXPECT_EQ(Body(l, 1), Padded("1 Main St, Salem", 82) + "     16_" + Repeat('_', 40));

  // Block 2 father with details beside block 3; a grandfather who is also a great-grandfather.
  EXPECT_EQ(Body(l, 4), At(48, "8_Adam BAKER (#1)" + Repeat('_', 25)) + "|DIED:" + Spaces(32));
  EXPECT_EQ(Body(l, 5), At(49, "|BORN: 1 May 1795" + Spaces(24)) + "|" + Spaces(37));
  EXPECT_EQ(Body(l, 6), At(49, "| Salem" + Spaces(34)) + "|");
  EXPECT_EQ(Body(l, 7), At(49, "|MARRIED: 1820" + Spaces(24)) + " 17|" + Repeat('_', 40));
  EXPECT_EQ(Body(l, 9), At(7, "4_John BAKER (#3)" + Repeat('_', 25) + "|DIED: 1860" + Spaces(27)) +
                            "    DIED:" + Spaces(32));
  // Position 2 and its father's mark, position 1 without a spouse.
  EXPECT_EQ(Body(l, 18), At(8, "|   FATHER OF NO.1" + Spaces(20)) + Spaces(45) + "BORN:" +
                             Spaces(32));
  EXPECT_EQ(Body(l, 19), "   2___|Peter BAKER (#7)" + Repeat('_', 24) + Spaces(42) + "DIED:" +
                             Spaces(32));
  EXPECT_EQ(Body(l, 37).substr(0, 45), Spaces(45));
  EXPECT_EQ(Body(l, 38).substr(0, 45), Spaces(45));
  EXPECT_EQ(Body(l, 40), "     1__William BAKER (#10)" + Repeat('_', 21) + Spaces(79));
  EXPECT_EQ(Body(l, 41), At(9, "BORN: 2 Jan 1872" + Spaces(21)));
  EXPECT_EQ(Body(l, 42), At(9, " Salem" + Spaces(31)) + Spaces(42) + "24_" + Repeat('_', 40));
  EXPECT_EQ(Body(l, 43), At(9, "MARRIED:" + Spaces(29)) + Spaces(44) + "|BORN:" + Spaces(32));
  // The mother's line: no marriage, and block 3's mothers have a blank bar column.
  EXPECT_EQ(Body(l, 60), "   3___|Sarah EVANS (#8)" + Repeat('_', 24) + Spaces(42) + "DIED:" +
                             Spaces(32));
  EXPECT_EQ(Body(l, 61), At(8, "|BORN: 1848" + Spaces(27)) + Spaces(82));
  EXPECT_EQ(Body(l, 63), At(8, "|DIED:" + Spaces(31)) + Spaces(45) + "|BORN:" + Spaces(32));
  EXPECT_EQ(Body(l, 70), At(7, "7|Mary BAKER (#4)" + Repeat('_', 25) + "|DIED: 1860" +
                                   Spaces(27)) + "    DIED:" + Spaces(32));
  EXPECT_EQ(Body(l, 74), At(9, " Lowell" + Spaces(30)) + Spaces(3) + "|" + Spaces(40) + "|" +
                             "MARRIED:" + Spaces(29));
  EXPECT_EQ(Body(l, 81), Spaces(127) + "\f");
}

TEST_F(PedigreeChartTest, SpouseMarriageChristeningLivingAndBurial) {
  // Peter's chart: his spouse Sarah in slot 64 and their marriage on his lines.
  const std::vector<std::string> p = Lines(peter);
  EXPECT_EQ(Body(p, 37).substr(0, 45), At(9, "   SPOUSE OF NO.1" + Spaces(20)));
  EXPECT_EQ(Body(p, 38).substr(0, 45), At(9, Padded("Sarah EVANS (#8)", 37)));
  EXPECT_EQ(Body(p, 43).substr(0, 45), At(9, "MARRIED: 1870" + Spaces(24)));
  EXPECT_EQ(Body(p, 44).substr(0, 45), At(9, " Salem" + Spaces(31)));

  // William's chart: Tom (position 6) christened without a birth date and living; Adam
  // (position 8) buried.
  events.christenings[tom] = ChristeningLine{EncodeDate(1815, 0, 0, DateQualifier::kExact),
                                             "Lynn, Essex"};
  Update(tom, [](PersonRecord& r) {
    r.deathDate = EncodeDate(1990, 0, 0, DateQualifier::kLiving);
  });
  events.cemeteries[adam] = "Old Burying Ground";
  const std::vector<std::string> l = Lines(william);
  EXPECT_EQ(Body(l, 51).substr(0, 45), At(8, "|CHRISTENED: 1815" + Spaces(21)));
  EXPECT_EQ(Body(l, 52).substr(0, 45), At(8, "| Lynn, Essex" + Spaces(25)));
  EXPECT_EQ(Body(l, 55).substr(0, 45), At(8, "|living 1990" + Spaces(26)));
  EXPECT_EQ(Body(l, 11).substr(48, 38), "|  Old Burying Ground Cem" + Spaces(13));
  EXPECT_EQ(Body(l, 16).substr(7, 38), "|" + Spaces(37));  // John has no burial record
}

TEST_F(PedigreeChartTest, FifthGenerationShortLabelsAndThePlusMark) {
  const int root = FullPedigree(6);
  // One fifth-generation ancestor with only a mother recorded still gets the "+".
  const int sixteen = Person(Person(Person(Person(root).father).father).father).father;
  Update(sixteen, [](PersonRecord& r) { r.father = 0; });
  Born(sixteen, 1700, 0, 0, "Dover");
  const std::vector<std::string> l = Lines(root);
  const std::string& line1 = Body(l, 1);
  EXPECT_EQ(line1.size(), 131u);
  EXPECT_EQ(line1.substr(86, 3), " 16");
  EXPECT_EQ(line1.back(), '+');
  EXPECT_EQ(Body(l, 2).substr(89), "|B: 1700 Dover");
  EXPECT_EQ(Body(l, 3).substr(89), "|M: ");
  for (int n : {7, 11, 17, 78}) {
    EXPECT_EQ(Body(l, n).size(), 131u) << n;
    EXPECT_EQ(Body(l, n).back(), '+') << n;
  }
  EXPECT_EQ(Body(l, 8).substr(89), " B: ");
}

TEST_F(PedigreeChartTest, BlankChartAndAShortResearcherName) {
  Researcher("Ann", "1 Main St, Salem");
  const std::vector<std::string> l = Lines(0);
  ASSERT_EQ(l.size(), 84u);
  EXPECT_EQ(l[0], Spaces(4) + Spaces(113) + "Chart No.");
  EXPECT_EQ(l[2], "    From: Ann, 1 Main St, Salem");
  EXPECT_EQ(Body(l, 1), Spaces(82) + "     16_" + Repeat('_', 40));
  EXPECT_EQ(Body(l, 9), At(7, "4_" + Repeat('_', 40) + "|DIED:" + Spaces(32)) + "    DIED:" +
                            Spaces(32));
  EXPECT_EQ(Body(l, 37).substr(0, 45), Spaces(45));  // no spouse label
  EXPECT_EQ(Body(l, 38).substr(0, 45), Spaces(45));
  EXPECT_EQ(Body(l, 40), "     1__" + Repeat('_', 40) + Spaces(79));
  EXPECT_EQ(Body(l, 43).substr(0, 45), At(9, "MARRIED:" + Spaces(29)));
  for (size_t i = 3; i < 84; ++i) EXPECT_EQ(l[i].find('+'), std::string::npos) << i;
}

TEST_F(PedigreeChartTest, DeletedAncestorShowsOnlyItsNumber) {
  Update(john, [](PersonRecord& r) { r.status = 7; });
  const std::vector<std::string> l = Lines(william);
  // John (position 4): no name, no dates; his parents are not filled in.
  EXPECT_EQ(Body(l, 9).substr(6, 20), "4_    (#3)" + Repeat('_', 10));
  EXPECT_EQ(Body(l, 10).substr(7, 38), "|BORN:" + Spaces(32));
  EXPECT_EQ(Body(l, 12).substr(7, 38), "|MARRIED: 1845" + Spaces(24));
  EXPECT_EQ(Body(l, 4).substr(47, 20), "8_" + Repeat('_', 18));
}

TEST_F(PedigreeChartTest, DialoguePrintsForAPersonAndBlankAndRefusesDeleted) {
  Update(tom, [](PersonRecord& r) { r.status = 7; });
  EXPECT_TRUE(channel.OpenFor(destination::kDocumentFile));
  RunScript("P6{Enter}P10{Enter}BQ");
  channel.Close();
  const std::string text = Slurp("8JUL46.DOC");
  EXPECT_NE(text.find("PEDIGREE OF WILLIAM BAKER"), std::string::npos);
  EXPECT_NE(text.find("Chart No."), std::string::npos);
  EXPECT_EQ(text.find("PEDIGREE OF TOM"), std::string::npos);  // Tom is deleted: no chart
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
}

TEST_F(PedigreeChartTest, NameFieldsGrowWithTheCompressedWidth) {
  const int n = AddPerson("WORTHINGTON-SMYTHE", "Bartholomew Alexander", kSexMale);
  const std::string name = "Bartholomew Alexander WORTHINGTON-SMYTHE (#12)";
  // At 131 columns the field holds 40 characters: the name is shortened.
  EXPECT_EQ(Body(Lines(n), 40).find(name), std::string::npos);
  // At 160 columns (C = 46, m = 5) it holds the whole name, padded to C + 3.
  std::string bin = Slurp("KSCRIB.BIN");
  bin[128 + kCompressedWidthOffset] = static_cast<char>(160);
  bin[128 + kCompressedWidthOffset + 1] = 0;
  std::ofstream(temp / "KSCRIB.BIN", std::ios::binary) << bin;
  settings.Load([this](std::string& d) {
    d = temp.dir();
    return false;
  });
  ASSERT_EQ(settings.geometry().compressedWidth, 160);
  const std::vector<std::string> l = Lines(n);
  EXPECT_EQ(Body(l, 40).substr(0, 59), "       1__" + name + Repeat('_', 49 - 46));
  EXPECT_EQ(l[1], "      " + Repeat('=', 154));
  EXPECT_EQ(Body(l, 1).size(), 159u);  // block 3's name field ends at column W - 1
}

}  // namespace
}  // namespace kscrib
