/*
 * Compares printed family sheets with expected text: two reports are matched whole, and the other
 * tests search for the fragments that a setting, a gap in the child numbers or a page break should
 * change. The fixture builds the family records, a FamilyGroupSheet prints from them, and
 * DocumentOf hands back the output as one string. Settings and records belong to the fixture and
 * must be changed before a print, while a new sheet object is made for each print. Most tests call
 * PrintSheet or PrintBlank directly; the last drives Run with scripted keys.
 */
#include "kscrib/reports/family_group_sheet.h"

#include <gtest/gtest.h>

#include "kscrib/reports/sheet_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

// Fixed lines for the dialogue's marriage list and children table. PrintedFamilySheet holds no
// FamilySheetLines, so these words can't turn up in a printed sheet; marriages and children there
// come from the records.
struct TableLines : FamilySheetLines {
  std::vector<std::string> MarriageLines(int, int) override { return {"MARRIAGES"}; }
  std::vector<std::string> ChildrenLines(int) override { return {"CHILDREN"}; }
};

// The lines of a document file, each ended by CR LF, and the end of the report.
std::string Document(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // The report closes with a form feed that is itself followed by CR LF. Page breaks inside a
  // report have no CR LF after the form feed, which is how the paging test tells the last page
  // from the others.
  return text + "\f\r\n";
}

// Prints through FamilyGroupSheet rather than its base class, so the sheet's watch is set, as it
// is when the dialogue prints. The temporary object lives for one print, so page_, cancel_ and the
// other running members start from their initial values in a second print within the same test.
struct FamilyGroupSheetTest : testing::SheetFixture {
  std::string Printed(int person, int spouse, FamilyReportKind kind) {
    return DocumentOf(
        [&] { FamilyGroupSheet(parts, records, lines).PrintSheet(person, spouse, kind); });
  }
  std::string Blank(bool second) {
    return DocumentOf([&] { FamilyGroupSheet(parts, records, lines).PrintBlank(second); });
  }
  TableLines lines;
};

// Covers the group sheet with the default contents setting: couple, child, then history notes and
// sources. The marriage stands in the husband's block only, and the spouse being printed is left
// out of ADD. SP, which names Lucy alone. For setting 0 the person's name line is printed again
// above the sources.
TEST_F(FamilyGroupSheetTest, GroupSheetOfACoupleWithEveryKindOfRecord) {
  BuildRecordedFamily();
  // Trailing blanks count. A date fills 24 columns before the place, so an empty date still leaves
  // 24 blanks, but a missing marriage leaves none. Text wraps at column 95, the margin of 5 plus
  // the rule's 90: the mother line ending in CLARK is exactly 95 long and stays whole, while CLARK
  // on the husband's father line would reach 96 and moves down.
  EXPECT_EQ(Printed(peter, sarah, FamilyReportKind::kGroupSheet), Document({
      "     THE KINSCRIBE                     FAMILY GROUP SHEET                            4 Mar 1990",
      "     ==========================================================================================",
      "     HUSBAND: Peter BAKER (#7)",
      "        BORN: 8 Jul 1846              Boston",
      "        CHRD: 1 Aug 1846              Boston",
      "        MARR: 1870                    Salem",
      "        DIED: 1901                    Salem",
      "        WILL: 1899^1902               Salem",
      "      BURIED: Oak Hill Cemetery, Salem",
      "         OCC: cooper     NOTE: a quiet man",
      "     IMMGRTN: 1850                    Boston",
      "     ADD. SP: Divorced 1880 Lucy FOX (#9); ",
      "      FATHER: John BAKER (#3) born 4 Mar 1822, Boston; child #1 of Adam BAKER (#1) and Eve",
      "              CLARK (#2).",
      "      MOTHER: Ann DOYLE (#5) born ____.",
      "     LDS ORDINANCE:  Seal Par: SP  2 Feb 1900              Baptism: B   3 Mar 1900",
      "                    Endowment:                             Seal Sp: SS  4 Apr 1900",
      "     ==========================================================================================",
      "        WIFE: Sarah EVANS (#8)",
      "        BORN: 1848                    ",
      "        DIED: 1910                    ",
      "      BURIED: Oak Hill Cemetery, Salem",
      "      FATHER: Tom EVANS (#6) born ____.",
      "      MOTHER: Mary BAKER (#4) born 1825; died Lowell; child #2 of Adam BAKER (#1) and Eve CLARK",
      "              (#2).",
      "     ==========================================================================================",
      "      1 | NAME: William BAKER (#10)",
      "      M | BORN: 2 Jan 1872              Salem",
      "        | MARR: ",
      "        | DIED:                         ",
      "     ==========================================================================================",
      "     HISTORY NOTES: Peter BAKER (#7)",
      "             He came from Boston.",
      "             He made barrels.",
      "     ------------------------------------------------------------------------------------------",
      "     HUSBAND: Peter BAKER (#7)",
      "     SOURCES: Name....Parish register",
      "              Birth...Family bible",
      "     ==========================================================================================",
      "     HISTORY NOTES: Sarah EVANS (#8)",
      "             She kept the shop.",
      "     ------------------------------------------------------------------------------------------",
      "        WIFE: Sarah EVANS (#8)",
      "     SOURCES: Death...Town death book",
      "     ==========================================================================================",
      "",
      "     From: Jane Roe, 1 Main St, Salem",
  }));
}

// Peter is a child here, so he gets the short labels behind a bar, and his sources and history
// notes stay out under setting 0. His children are grouped by their other parent, and George is
// number 1 in Lucy's group just as William is in Sarah's.
TEST_F(FamilyGroupSheetTest, ExtendedReportAddsTheGrandchildrenByEachOtherParent) {
  BuildRecordedFamily();
  // A group of grandchildren opens and closes with a dashed rule, so two dashed rules meet between
  // Sarah's group and Lucy's. The last group of the last child closes with the double rule
  // instead.
  EXPECT_EQ(Printed(john, ann, FamilyReportKind::kExtended), Document({
      "     THE KINSCRIBE                   EXTENDED FAMILY REPORT                          4 Mar 1990",
      "     ==========================================================================================",
      "     HUSBAND: John BAKER (#3)",
      "        BORN: 4 Mar 1822              Boston",
      "        MARR: 1845                    ",
      "        DIED:                         ",
      "      FATHER: Adam BAKER (#1) born 1 May 1795, Salem; died 1860, Salem.",
      "      MOTHER: Eve CLARK (#2) born 1798.",
      "     ==========================================================================================",
      "        WIFE: Ann DOYLE (#5)",
      "        BORN:                         ",
      "        DIED:                         ",
      "      FATHER: ",
      "      MOTHER: ",
      "     ==========================================================================================",
      "      1 | NAME: Peter BAKER (#7)",
      "      M | BORN: 8 Jul 1846              Boston",
      "        | CHRD: 1 Aug 1846              Boston",
      "        | MARR: 1870                    Salem",
      "        | DIED: 1901                    Salem",
      "        | WILL: 1899^1902               Salem",
      "        |  BUR: Oak Hill Cemetery, Salem",
      "        | WIFE: Sarah EVANS (#8)",
      "        |       BORN: 1848                    DIED: 1910                    ",
      "        | ALSO: Divorced 1880 Lucy FOX (#9); ",
      "        | NOTE: a quiet man",
      "        |  LDS:  Seal Par: SP  2 Feb 1900              Baptism: B   3 Mar 1900",
      "        |       Endowment:                             Seal Sp: SS  4 Apr 1900",
      "     ------------------------------------------------------------------------------------------",
      "            |       Grandchild by Sarah EVANS (#8)",
      "          1 | NAME: William BAKER (#10)",
      "          M | BORN: 2 Jan 1872              Salem",
      "            | MARR: ",
      "            | DIED:                         ",
      "     ------------------------------------------------------------------------------------------",
      "     ------------------------------------------------------------------------------------------",
      "            |       Grandchild by Lucy FOX (#9)",
      "          1 | NAME: George BAKER (#11)",
      "          M | BORN:                         ",
      "            | MARR: ",
      "            | DIED:                         ",
      "     ==========================================================================================",
      "",
      "     From: Jane Roe, 1 Main St, Salem",
  }));
}


// The family-forms contents setting: 0 history notes and sources after the children, 1
// sources in every block and no history notes, 2 neither.
TEST_F(FamilyGroupSheetTest, ContentsSettingChoosesNotesAndSources) {
  BuildRecordedFamily();
  // Gives the child sources with the same text as Sarah's, so that setting 1 has something to
  // print in a child entry.
  Update(william, [&](PersonRecord& r) { r.sources = 2; });
  struct Case {
    int setting;
    bool notes, coupleSources, childSources;
  };
  for (const Case c : {Case{0, true, true, false}, Case{1, false, true, true},
                       Case{2, false, false, false}}) {
    SCOPED_TRACE(c.setting);
    settings.SetFamilyForms(c.setting);
    const std::string text = Printed(peter, sarah, FamilyReportKind::kGroupSheet);
    EXPECT_EQ(text.find("HISTORY NOTES: ") != std::string::npos, c.notes);
    // The line has the same form whether it stands in the husband's block (setting 1) or after the
    // history notes (setting 0), so one search serves both.
    EXPECT_EQ(text.find("\r\n     SOURCES: Name....Parish register\r\n") != std::string::npos,
              c.coupleSources);
    // The bar and the SRCE label are part of the search because Sarah's own SOURCES line carries
    // the same words under settings 0 and 1.
    EXPECT_EQ(text.find("\r\n        | SRCE: Death...Town death book\r\n") != std::string::npos,
              c.childSources);
  }
}

// Dan's children carry the numbers 1, 2 and 4, so the sheet has to fill place 3 itself. The
// numbers come from the records and are not a count of the children found.
TEST_F(FamilyGroupSheetTest, MissingChildNumbersGetBlankEntriesAndUncertainLinksAMark) {
  BuildFamily();
  const int dan = AddPerson("GAP", "Dan", kSexMale);
  AddPerson("GAP", "One", kSexFemale, dan, 0, 1);
  const int two = AddPerson("GAP", "Two", kSexMale, dan, 0, 2);
  AddPerson("GAP", "Four", kSexNotGiven, dan, 0, 4);
  Update(two, [&](PersonRecord& r) { r.flags = person_flag::kFatherUncertain; });
  const std::string text = Printed(dan, 0, FamilyReportKind::kGroupSheet);
  // No spouse: the wife's block with its empty lines.
  EXPECT_NE(text.find("\r\n        WIFE: \r\n        BORN: " + Blanks(24) + "\r\n        DIED: " +
                      Blanks(24) + "\r\n      FATHER: \r\n      MOTHER: \r\n"),
            std::string::npos);
  // An uncertain link to the father turns the bar into a question mark on the child's lines, both
  // beside the number and beside the sex.
  EXPECT_NE(text.find("\r\n      2 ? NAME: Two GAP (#14)\r\n      M ? BORN: "), std::string::npos);
  // The filler entry has no person number and no blanks after its labels, unlike a real child with
  // an empty date. Entry 4 has no sex given, so the place before its bar stays blank.
  EXPECT_NE(text.find("\r\n      3 | NAME: \r\n        | BORN: \r\n        | MARR: \r\n"
                      "        | DIED: \r\n     " + Repeat('-', 90) + "\r\n      4 | NAME: Four GAP (#15)\r\n"
                      "        | BORN: "),
            std::string::npos);
  // The same person as spouse prints nothing.
  EXPECT_EQ(Printed(dan, dan, FamilyReportKind::kGroupSheet), "");
}

// Pages by lines per page: page 1 ends with the researcher line, each later page repeats the
// couple, and in a grandchild section the child too.
TEST_F(FamilyGroupSheetTest, PagesRepeatTheCoupleHeading) {
  BuildRecordedFamily();
  // William is already number 1, so the new children take 2 to 13. In the extended report of John
  // and Ann, 30 lines come before the first grandchild and 13 grandchildren need at least 4 lines
  // each, 82 in all, which overflows even the 80-line page.
  for (int i = 0; i < 12; ++i) {
    AddPerson("BAKER", "Kid" + std::to_string(i), kSexMale, peter, sarah, i + 2);
  }
  // The two line pitches keep separate page lengths, so the pitch decides which setter is called
  // below. Within the loop, lines is the page length and hides the fixture's member of that name;
  // Printed still uses the member.
  for (const auto& [eight, lines] : {std::pair{false, 60}, std::pair{true, 80}, std::pair{false, 20}}) {
    SCOPED_TRACE(lines);
    settings.SetEightLinesPerInch(eight);
    eight ? settings.SetLinesPerPage8(lines) : settings.SetLinesPerPage6(lines);
    const std::string text = Printed(john, ann, FamilyReportKind::kExtended);
    const std::string footer = "\r\n\r\n     From: Jane Roe, 1 Main St, Salem\r\n";
    const std::string rule = "     " + Repeat('=', 90) + "\r\n";
    const std::string couple = "     HUSBAND: John BAKER (#3)\r\n        WIFE: Ann DOYLE (#5)\r\n";
    const size_t ff = text.find('\f');
    ASSERT_NE(ff, std::string::npos);
    // The first researcher line must end exactly at the first form feed, so it closes page 1 and
    // appears nowhere earlier on it.
    EXPECT_EQ(text.find(footer) + footer.size(), ff);
    int page = 1;
    for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos;
         start = end + 1, ++page) {
      const std::string body = text.substr(start, end - start);
      // Up to two lines beyond the setting are accepted, so 62 on a 60-line page and 22 on a
      // 20-line one.
      EXPECT_LE(std::count(body.begin(), body.end(), '\n'), lines + 2) << page;
      // Page 1 opens with the full heading and blocks, so the short repeated heading isn't looked
      // for there. Only the closing form feed lies 3 characters before the end of the text, so
      // this also passes over the last page.
      if (page == 1 || end + 3 == text.size()) continue;
      EXPECT_TRUE(body.starts_with("     THE KINSCRIBE                   EXTENDED FAMILY REPORT -p" +
                                   std::to_string(page) + "-\r\n" + rule + couple))
          << body;
    }
    // The counter starts at 1 and rises once per form feed, so 3 means at least two pages were
    // printed.
    EXPECT_GE(page, 3);
    // A page that begins among the grandchildren names their parent.
    if (lines == 20) {
      EXPECT_NE(text.find(couple + "       CHILD: Peter BAKER (#7)\r\n" + rule), std::string::npos);
    }
  }
}

TEST_F(FamilyGroupSheetTest, BlankSheetPages) {
  const std::string u = "_";
  const std::string first = Blank(false);
  EXPECT_TRUE(first.starts_with("     THE KINSCRIBE " + Blanks(21) + "FAMILY GROUP SHEET\r\n"));
  // The couple's date space ends at column 34 (14 + 20), and so does the child's (16 + 18), which
  // lines up the bars between date and place. With the bar and 60 more, the line reaches column
  // 95, like the name line of 14 + 81.
  EXPECT_NE(first.find("\r\n     HUSBAND: " + Repeat('_', 81) + "\r\n     " + "   BORN: " +
                       Repeat('_', 20) + "|" + Repeat('_', 60) + "\r\n"),
            std::string::npos);
  EXPECT_NE(first.find("\r\n      4 | NAME: "), std::string::npos);
  EXPECT_EQ(first.find("\r\n      5 | NAME: "), std::string::npos);
  EXPECT_NE(first.find("\r\n     Sex| BORN: " + Repeat('_', 18) + "|"), std::string::npos);
  const std::string second = Blank(true);
  EXPECT_TRUE(second.starts_with("     THE KINSCRIBE " + Blanks(21) +
                                 "FAMILY GROUP SHEET - continuation\r\n"));
  EXPECT_NE(second.find("\r\n      5 | NAME: "), std::string::npos);
  EXPECT_NE(second.find("\r\n     11 | NAME: "), std::string::npos);
  // The continuation page ends with the last entry's spouse line and the double rule; no
  // researcher line comes before the form feed.
  EXPECT_TRUE(second.ends_with("| SPSE: \r\n     " + Repeat('=', 90) + "\r\n\f\r\n"));
  settings.SetEightLinesPerInch(true);
  EXPECT_NE(Blank(true).find("\r\n      8 | NAME: "), std::string::npos);
}

TEST_F(FamilyGroupSheetTest, DialoguePrintsTheChosenCoupleAndRefusesTheSamePersonTwice) {
  BuildRecordedFamily();
  entry.personNumberWidth = 3;
  // Chooses person 7 with spouse 8, which prints, then person 7 with spouse 7, which must print
  // nothing, and leaves with Esc.
  testing::Script(hm, "P7{Enter}S8{Enter}P7{Enter}S7{Enter}{Esc}");
  const std::string text = DocumentOf([&] {
    uint8_t key = code::kShiftF4;
    RunUntilKeysRunOut([&] { FamilyGroupSheet(parts, records, lines).Run(key); });
  });
  EXPECT_NE(text.find("FAMILY GROUP SHEET"), std::string::npos);
  EXPECT_NE(text.find("        WIFE: Sarah EVANS (#8)\r\n"), std::string::npos);
  // Searching from one past the first title finds a second sheet if there is one, so no match
  // shows that the refused couple added nothing to the document.
  EXPECT_EQ(text.find("FAMILY GROUP SHEET", text.find("FAMILY GROUP SHEET") + 1), std::string::npos);
  EXPECT_FALSE(settings.run().indexFeature);
}

}  // namespace
}  // namespace kscrib
