/*
 * Checks the narrative paragraph as printed text, compared with its line ends, and the text buffer
 * on its own. The tests that print go through a fixture that builds the same small family before
 * each of them. A test changes records or settings where it needs to, prints one person and
 * compares the whole output, so the expected strings also fix the margins, the wrap points and the
 * order of the clauses.
 */
#include "kscrib/reports/narrative.h"

#include <gtest/gtest.h>

#include <functional>

#include "kscrib/reports/report_test_support.h"

namespace kscrib {
namespace {

// SetUp runs before each test, so a marriage or deletion added by one test does not reach the
// next.
struct NarrativeTest : testing::ReportFixture {
  void SetUp() override { BuildFamily(); }
  // Prints through a fresh paragraph and returns what reached the document. previousFather has to
  // be set before Print, since it decides which marriages are listed; the default 0 leaves none
  // out.
  std::string Printed(int person, int32_t number, NarrativeMode mode, int previousFather = 0) {
    NarrativeParagraph paragraph(parts);
    paragraph.previousFather = previousFather;
    return DocumentOf([&] { paragraph.Print(person, number, mode); });
  }
};

// The same person in two modes shows what each leaves out: Peter has marriages but no parents when
// numbered, and both when plain. The continued paragraph starts at column 1 here because no caller
// has begun the line.
TEST_F(NarrativeTest, ThreeLayoutsWrapAtTheNormalWidth) {
  EXPECT_EQ(Printed(peter, 2, NarrativeMode::kNumbered),
            "         2 Peter BAKER (#7) born 8 Jul 1846, Boston; Married (1870 Salem) Sarah "
            "EVANS (#8);\r\n"
            "           Married (1880) Lucy FOX (#9); died 1901, Salem.\r\n");
  EXPECT_EQ(Printed(peter, 2, NarrativeMode::kPlain),
            "     Peter BAKER (#7) born 8 Jul 1846, Boston; Married (1870 Salem) Sarah EVANS "
            "(#8); Married\r\n"
            "          (1880) Lucy FOX (#9); died 1901, Salem; child #1 of John BAKER (#3) and "
            "Ann DOYLE\r\n"
            "          (#5).\r\n");
  EXPECT_EQ(Printed(mary, 2, NarrativeMode::kContinued),
            "Mary BAKER (#4) born 1825; died Lowell; child #2 of Adam BAKER (#1) and Eve CLARK\r\n"
            "              (#2).\r\n");
  // Six- and seven-digit numbers push the following lines further in.
  EXPECT_EQ(Printed(eve, 123456, NarrativeMode::kNumbered),
            "     123456 Eve CLARK (#2) born 1798; Married (1820 Salem) Adam BAKER (#1).\r\n");
  // The number field is 5 columns wide after a margin of 5, so following lines normally start
  // after 5 + 5 + 1 = 11 blanks. Seven digits widen the field by two, which gives 13 blanks before
  // the "M" of "Married".
  const std::string seven = Printed(peter, 1234567, NarrativeMode::kNumbered);
  EXPECT_EQ(seven.substr(seven.find("\r\n") + 2, 14), "             M");
}

TEST_F(NarrativeTest, PiecesOfTheParagraph) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int person;
    NarrativeMode mode;
    std::string expected;
  };
  // Stored before the table is built, because the text date case refers to this number when its
  // change runs.
  const uint16_t questionMark = textDates.AddText("?");
  const Case cases[] = {
      {"no birth date, a marriage without date or place",
       [&] { marriages.AddMarriage(Marriage(tom, ann, 0)); }, ann, NarrativeMode::kPlain,
       "     Ann DOYLE (#5) born ____; Married Tom EVANS (#6); Married (1845) John BAKER (#3).\r\n"},
      {"living qualifier", [&] { Update(lucy, [](PersonRecord& r) {
         // The qualifier replaces the word "died" by "living"; the year is printed as usual.
         r.deathDate = EncodeDate(1990, 0, 0, DateQualifier::kLiving); }); },
       lucy, NarrativeMode::kContinued, "Lucy FOX (#9) born ____; living 1990.\r\n"},
      {"a one-character text date is kept", [&] { Update(tom, [&](PersonRecord& r) {
         r.deathDate = StoredDate::TextDate(questionMark); }); },
       tom, NarrativeMode::kContinued, "Tom EVANS (#6) born ____; died ?.\r\n"},
      {"child number not given, father deleted", [&] {
         // Without a child number the "#" part is dropped, and the deleted father is left out
         // together with his "and".
         Update(william, [](PersonRecord& r) { r.childNumber = kChildNumberNotGiven; });
         DeletePersonRecord(peter); },
       william, NarrativeMode::kContinued,
       "William BAKER (#10) born 2 Jan 1872, Salem; child of Sarah EVANS (#8).\r\n"},
      {"christening, burial, occupation, note", [&] {
         // John also has a birth date, so birth and christening both appear, each with its own
         // place.
         events.christenings[john] = ChristeningLine{EncodeDate(1822, 3, 20, DateQualifier::kExact),
                                                     "Boston"};
         events.cemeteries[john] = "Oak Hill";
         const uint16_t farmer = Place("farmer"), note = Place("see letters");
         Update(john, [&](PersonRecord& r) { r.occupation = farmer; r.note = note; }); },
       john, NarrativeMode::kPlain,
       "     John BAKER (#3) born 4 Mar 1822, Boston; chr'd 20 Mar 1822, Boston; Married (1845) "
       "Ann\r\n"
       "          DOYLE (#5); buried Oak Hill Cemetery; occ. farmer; child #1 of Adam BAKER (#1) "
       "and\r\n"
       "          Eve CLARK (#2); [Note: see letters].\r\n"},
      {"a divorce", [&] {
         // Same record layout as a marriage; the kind alone turns "Married" into "Divorced".
         MarriageRecord m = Marriage(tom, eve, 1850);
         m.kind = kDivorceKind;
         marriages.AddMarriage(m); },
       eve, NarrativeMode::kNumbered,
       "         2 Eve CLARK (#2) born 1798; Married (1820 Salem) Adam BAKER (#1); Divorced (1850) "
       "Tom\r\n           EVANS (#6).\r\n"},
      {"a person number not in use", [] {}, 40, NarrativeMode::kNumbered,
       "        40 PERSON NOT YET ENTERED (#40).\r\n"},
      {"a deleted person", [&] { DeletePersonRecord(george); }, george, NarrativeMode::kPlain,
       "     DELETED PERSON (#11).\r\n"},
  };
  for (const Case& c : cases) {
    // Changes are not undone between rows, so a row prints the family as all rows before it have
    // left it. The row's person number also serves as the printed number, which is why 40 appears
    // twice in the numbered case.
    c.change();
    EXPECT_EQ(Printed(c.person, c.person, c.mode), c.expected) << c.what;
  }
}

TEST_F(NarrativeTest, BriefModeHoldsNameBirthAndDeathOnly) {
  // Places, marriages and parents go, and a comma stands before the death. Mary has a death place
  // but no date, so just "died" remains; Lucy has no death recorded and gets no such clause.
  settings.run().indexFeature = true;
  EXPECT_EQ(Printed(peter, 2, NarrativeMode::kPlain),
            "     Peter BAKER (#7) born 8 Jul 1846, died 1901.\r\n");
  EXPECT_EQ(Printed(mary, 7, NarrativeMode::kPlain), "     Mary BAKER (#4) born 1825, died.\r\n");
  EXPECT_EQ(Printed(lucy, 7, NarrativeMode::kPlain), "     Lucy FOX (#9) born ____.\r\n");
}

TEST_F(NarrativeTest, TheMotherAfterHerHusbandLeavesOutThatMarriage) {
  EXPECT_EQ(Printed(sarah, 3, NarrativeMode::kNumbered, peter),
            "         3 Sarah EVANS (#8) born 1848.\r\n");
}

TEST_F(NarrativeTest, AWordWiderThanTheLineEndsTheParagraph) {
  Update(lucy, [&](PersonRecord& r) { r.occupation = Place(std::string(60, 'x')); });
  // Built before the page width changes, so the test also shows that the width is taken when
  // printing.
  NarrativeParagraph paragraph(parts);
  // The occupation is wider than the line at a page width of 60.
  ASSERT_EQ(settings.SavePrinterGeometry(60, 5), 0);
  // The 60 characters cannot fit on a line of their own, so printing ends after "occ." and the
  // count is the 2 lines already begun.
  EXPECT_EQ(DocumentOf([&] { EXPECT_EQ(paragraph.Print(lucy, 9, NarrativeMode::kPlain), 2); }),
            "     Lucy FOX (#9) born ____; Married (1880) Peter BAKER\r\n"
            "          (#7); occ.\r\n");
}

TEST_F(NarrativeTest, TheBufferStopsAt2000Characters) {
  NarrativeText t;
  // A piece takes 9 characters with its blank, and 2000 is not a multiple of 9, so a size of
  // exactly 2000 means that the last piece was cut part-way. The text then ends in a letter, and
  // Semicolon has to append instead of replacing, for which there is no room.
  for (int i = 0; i < 300; ++i) t.AddWithSpace("abcdefgh");
  EXPECT_EQ(t.text().size(), kNarrativeBuffer);
  t.Semicolon();
  t.AddPlain("more");
  EXPECT_EQ(t.text().size(), kNarrativeBuffer);
}

}  // namespace
}  // namespace kscrib
