#include "kscrib/reports/names_list.h"

#include <gtest/gtest.h>

#include "kscrib/persons/person_browse.h"
#include "kscrib/reports/report_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

// The browsing of a person screen that shows person browsed.
struct TestBrowse : NamesListBrowse {
  TestBrowse(testing::FamilyFixture& f)
      : given(ListKind::kGivenNames, f.scratch, f.persons),
        locations(ListKind::kLocations, f.scratch, f.persons),
        names(f.names) {}
  SearchList& GivenNames() override { return given; }
  SearchList& Locations() override { return locations; }
  KeyIndex& NameIndex() override { return names; }
  int Browsed() override { return browsed; }
  void KeepInLine(int person) override { keptInLine = person; }
  SearchList given, locations;
  KeyIndex& names;
  int browsed = 0;
  int keptInLine = -1;
};

const std::string kBar(1, static_cast<char>(179));
const std::string kRule(80, static_cast<char>(205));

struct NamesListTest : testing::ReportFixture {
  void SetUp() override {
    BuildFamily();
    entry.personNumberWidth = 3;
    Researcher("Jane Roe", "1 Main St, Salem");
    // Keys reach a polling listing only when it waits for one.
    hm.backend.pollsBeforeKey = 1 << 30;
  }
  void Run(uint8_t key, const std::string& script) {
    testing::Script(hm, script);
    RunUntilKeysRunOut([&] { list.Run(key); });
  }
  // A row of the list as the names list left it (the strip), or as the screen shows it
  // while a scan waits at the pause.
  std::string Shown(int row) {
    if (live) return Row(row);
    std::string s;
    for (int c = 1; c <= 80; ++c) {
      const char ch = static_cast<char>(strip[Screen::Offset(c, row)]);
      s += ch == '\0' ? ' ' : ch;
    }
    return s;
  }
  std::string Line(int row) { return Trim(Shown(row)); }
  std::string Name(int row) { return Trim(Shown(row).substr(4, 38)); }
  int Number(int row) { return TextToNumber(Trim(Shown(row).substr(0, 3))); }

  bool live = false;

  ScreenBuffer strip{};
  int rowCounter = kNamesFirstRow;
  TestBrowse browse{*this};
  NamesList list{parts, browse, strip, rowCounter};
};

TEST_F(NamesListTest, AddedPersonsLineAndTheListKeptForTheNextUse) {
  Run(code::kF2, "A7{Enter}A99{Enter}A0{Enter}{Esc}");
  EXPECT_EQ(Shown(4), "  7 Peter BAKER" + Blanks(27) + kBar + "  8 Jul 1846" + kBar + "        1901" +
                        kBar + "  3" + kBar + "  5" + kBar + "  8");
  EXPECT_EQ(Line(5), "");  // numbers that are not persons list nothing
  EXPECT_EQ(rowCounter, 5);
  // The next use shows the list again and appends below it; the browse order is put back.
  settings.run().browseOrder = 1;
  browse.browsed = 3;
  Run(code::kF2, "A3{Enter}A3{Enter}{Esc}");
  EXPECT_EQ(Name(4), "Peter BAKER");
  EXPECT_EQ(Name(5), "John BAKER");
  EXPECT_EQ(Name(6), "John BAKER");
  EXPECT_EQ(settings.run().browseOrder, 1);
  EXPECT_EQ(browse.keptInLine, 3);
  // C clears the area.
  Run(code::kF2, "C{Esc}");
  EXPECT_EQ(Line(4), "");
  EXPECT_EQ(rowCounter, 4);
  // Shift-F2 starts with an empty list at row 4, whatever the last list held.
  Run(code::kF2, "A1{Enter}A2{Enter}{Esc}");
  DocumentOf([&] { Run(code::kShiftF2, "A3{Enter}{Esc}"); });
  EXPECT_EQ(Name(4), "John BAKER");
  EXPECT_EQ(Line(5), "");
}

TEST_F(NamesListTest, NumberScanFromTheLastPersonRulesWrapsAndContinuesAtOne) {
  Run(code::kF2, "A1{Enter}SN11{Enter} {Esc}{Esc}");
  EXPECT_EQ(Number(4), 1);
  EXPECT_EQ(Shown(5), kRule);  // the scan starts with a rule below the earlier line
  EXPECT_EQ(Number(6), 11);
  EXPECT_EQ(Shown(7), kRule);  // the wrap
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(Number(7 + n), n) << n;
  EXPECT_EQ(Shown(19), kRule);  // the second wrap, never two rules in a row
  EXPECT_EQ(Line(20), "");
}

TEST_F(NamesListTest, AFullAreaScrollsAndAScreenBatchHoldsTwentyOneLines) {
  for (int i = 0; i < 30; ++i) AddPerson("MANY", "P" + std::to_string(i));
  live = true;
  Run(code::kF2, "SN1{Enter} ");
  // Two batches of 41 persons and the rule at the wrap: 42 lines, of which the area keeps
  // the last 22.
  EXPECT_EQ(Number(4), 21);
  EXPECT_EQ(Number(24), 41);
  EXPECT_EQ(Shown(25), kRule);
  EXPECT_EQ(rowCounter, 26);
  EXPECT_NE(Row(1).find("Press any key to continue scanning, <ESC> to Exit."), std::string::npos);
}

TEST_F(NamesListTest, SurnameScanListsTheSurnameThenRulesAndGoesOnInNameOrder) {
  AddPerson("BAKERSON", "Zed");
  Run(code::kF2, "SSBAKER{Enter}{Enter} {Esc}{Esc}");
  std::vector<std::string> shown;
  for (int row = 4; row <= 25 && Line(row) != ""; ++row) shown.push_back(Name(row));
  const std::vector<std::string> expected = {
      "Adam BAKER", "George BAKER", "John BAKER", "Mary BAKER", "Peter BAKER", "William BAKER",
      Trim(kRule), "Zed BAKERSON", "Eve CLARK", "Ann DOYLE", "Sarah EVANS", "Tom EVANS",
      "Lucy FOX", Trim(kRule)};
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    if (expected[i] == Trim(kRule)) {
      EXPECT_EQ(Shown(4 + static_cast<int>(i)), kRule) << i;
    } else {
      EXPECT_EQ(shown[i], expected[i]) << i;
    }
  }
}

TEST_F(NamesListTest, EmptyNamesTakeThePersonOnTheScreenAndANameAfterEveryoneStartsAtTheLast) {
  browse.browsed = lucy;
  Run(code::kF2, "SS{Enter}{Enter}{Esc}{Esc}");
  EXPECT_EQ(Name(4), "Lucy FOX");
  EXPECT_EQ(Shown(5), kRule);
  // No key at or after ZZZ: the scan stands on the last person, which does not match, so the
  // first batch lists nobody; continuing lists it and wraps.
  Run(code::kF2, "CSSZZZ{Enter}{Enter} {Esc}{Esc}");
  EXPECT_EQ(Name(4), "Lucy FOX");
  EXPECT_EQ(Shown(5), kRule);
}

TEST_F(NamesListTest, ListScanStartsAtTheEntryAtOrAboveTheTypedPersonAndWraps) {
  for (const int n : {3, 7, 10}) browse.given.Append(n);
  settings.run().browseOrder = 0;
  Run(code::kF2, "SG5{Enter} {Esc}{Esc}");
  EXPECT_EQ(Number(4), 7);
  EXPECT_EQ(Number(5), 10);
  EXPECT_EQ(Shown(6), kRule);
  EXPECT_EQ(Number(7), 3);
  EXPECT_EQ(Number(8), 7);
  EXPECT_EQ(Number(9), 10);
  EXPECT_EQ(Shown(10), kRule);
  EXPECT_EQ(settings.run().browseOrder, 0);  // put back at the end
  // An empty location list beeps and scans nothing.
  Run(code::kF2, "CSL{Esc}");
  EXPECT_EQ(Line(4), "");
}

TEST_F(NamesListTest, DeletedPersonsTakeNoLineButCountAndPrintTheirNameText) {
  DeletePersonRecord(tom);
  const std::string text = DocumentOf([&] { Run(code::kShiftF2, "SN5{Enter}{Esc}{Esc}"); });
  EXPECT_EQ(Number(4), 5);
  EXPECT_EQ(Number(5), 7);
  EXPECT_NE(text.find("\r\n     DELETED PERSON (#6).\r\n"), std::string::npos);
}

// The printed list over the whole file, by lines per page and by the 8-lines-per-inch switch.
TEST_F(NamesListTest, PrintedListPagesAndEnds) {
  struct Case {
    bool eight;
    int lines;
    bool secondPage;
  };
  for (const Case c : {Case{false, 60, false}, Case{true, 80, false}, Case{false, 20, true}}) {
    SCOPED_TRACE(c.lines);
    settings.SetEightLinesPerInch(c.eight);
    c.eight ? settings.SetLinesPerPage8(c.lines) : settings.SetLinesPerPage6(c.lines);
    const std::string text = DocumentOf([&] { Run(code::kShiftF2, "SN1{Enter}{Esc}{Esc}"); });
    const PrinterGeometry& g = settings.geometry();
    const std::string margin(g.normalMargin, ' ');
    const std::string rule = margin + Repeat('=', g.normalWidth - g.normalMargin) + "\r\n";
    const std::string heading =
        margin + "THE KINSCRIBE " + std::string((g.normalWidth - g.normalMargin - 42) / 2, ' ') +
        "NAMES LIST";
    const std::string date = "4 Mar 1990";
    ASSERT_TRUE(text.starts_with(heading));
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              heading + std::string(g.normalWidth - heading.size() - date.size(), ' ') + date);
    EXPECT_EQ(text.substr(text.find("\r\n") + 2, rule.size()), rule);
    EXPECT_NE(text.find("\r\n" + margin + "Adam BAKER (#1) born 1 May 1795, Salem;"),
              std::string::npos);
    EXPECT_NE(text.find(margin + "George BAKER (#11) born ____; child #1 of Peter BAKER (#7) and Lucy FOX (#9).\r\n"), std::string::npos);
    const std::string footer = "\r\n" + margin + "From: Jane Roe, 1 Main St, Salem\r\n";
    const size_t researcher = text.find(footer);
    ASSERT_NE(researcher, std::string::npos);
    EXPECT_EQ(text.find("NAMES LIST -p2-") != std::string::npos, c.secondPage);
    if (c.secondPage) {
      // Page 1 ends with the researcher line, page 2 begins with a form feed.
      EXPECT_EQ(text[researcher + footer.size()], kFormFeed);
      EXPECT_TRUE(text.ends_with(rule + "\f\r\n"));
    } else {
      // The rule at the wrap, the researcher line, the end of the report.
      EXPECT_TRUE(text.ends_with(rule + footer + "\f\r\n"));
    }
  }
}

TEST_F(NamesListTest, PrintedSurnameScanStopsWithARuleAfterTheMatchingNames) {
  const std::string text = DocumentOf([&] { Run(code::kShiftF2, "SSEVANS{Enter}{Enter}{Esc}{Esc}"); });
  const PrinterGeometry& g = settings.geometry();
  const std::string margin(g.normalMargin, ' ');
  const std::string rule = margin + Repeat('=', g.normalWidth - g.normalMargin) + "\r\n";
  const size_t sarahAt = text.find(margin + "Sarah EVANS (#8) born 1848;");
  const size_t tomAt = text.find(margin + "Tom EVANS (#6) born ____;");
  ASSERT_NE(sarahAt, std::string::npos);
  ASSERT_NE(tomAt, std::string::npos);
  EXPECT_LT(sarahAt, tomAt);  // name order
  EXPECT_EQ(text.find("Lucy FOX"), std::string::npos);
  EXPECT_NE(text.find(rule, tomAt), std::string::npos);
  EXPECT_EQ(Name(4), "Sarah EVANS");
  EXPECT_EQ(Name(5), "Tom EVANS");
}

TEST_F(NamesListTest, ANameScanOverAnIndexWithoutPersonKeysEnds) {
  for (int n = 1; n <= george; ++n) names.DeleteKey(n, NameKey(Person(n).name));
  names.AddKey(1, std::string(1, static_cast<char>(255)) + "OAK");
  Run(code::kF2, "SSBAKER{Enter}{Enter}{Esc}");
  EXPECT_EQ(Line(4), "");
  EXPECT_EQ(rowCounter, kNamesFirstRow);
}

}  // namespace
}  // namespace kscrib
