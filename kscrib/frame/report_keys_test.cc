/*
 * Sends chart and report keys through the frame's hot keys over a small database of a mother and
 * her son. The keys a chart will read are typed ahead; Piece is false when the run stops waiting
 * for a key and true when the dispatch comes back. Printed output goes to the document file, which
 * is read after the channel is closed, while screen output is compared in place.
 */
#include <gtest/gtest.h>

#include "kscrib/events/event_test_support.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"

namespace kscrib::frame_testing {
namespace {

// Ann GRAY (#1) and her son Tom GRAY (#2), indexed.
void AnnAndTom(Persons& persons) {
  // One record serves both passes. Ann is written while no mother is set; her number 1 then goes
  // into the mother field, so Tom is written as her son.
  PersonRecord r = PersonRecord::NewPerson();
  for (const char* given : {"Ann", "Tom"}) {
    r.name = ComposeName("Gray", given);
    const int n = persons.Add().number;
    persons.Write(n, r);
    // The empty IndexedFields stands for the old state: a new person has no keys yet, so all of
    // the record's keys are new.
    persons.Reindex(n, IndexedFields{}, r);
    r.mother = static_cast<int16_t>(n);
  }
}

TEST_F(FrameTest, ShiftF5PrintsAnAhnentafelChartOfTheOpenDatabase) {
  ReadyDatabase();
  frame().OpenEverything();
  AnnAndTom(frame().database().parts()->persons());
  const int son = 2;
  // Opened by the test itself, so that the chart has the document file as its destination.
  ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));

  hm().Type("P" + std::to_string(son) + "\r");
  Key code = code::kShiftF5;
  EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // waits at the prompt
  EXPECT_TRUE(ScreenHas("<<< PRINTER AHNE"));
  // In an ahnentafel the mother of number n is 2n + 1, so Ann is 3 to Tom's 1. The 1 after the
  // sign is her person number.
  EXPECT_TRUE(ScreenHas("     3 #  1 Ann GRAY")) << hm().Screen();
  hm().Type("Q");
  code = code::kShiftF5;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  EXPECT_EQ(code, code::kNoOp);
  frame().output().channel.Close();
  const std::string doc = ReadFile(data_ + kToday + ".DOC");
  EXPECT_NE(doc.find("AHNENTAFEL CHART FOR TOM GRAY"), std::string::npos) << doc;
  // Tom has no birth date, which prints as a blank line of underscores.
  EXPECT_NE(doc.find("         1 Tom GRAY (#2) born ____.\r\n"), std::string::npos);
  EXPECT_NE(doc.find("         3 Ann GRAY (#1) born ____.\r\n"), std::string::npos);
}

// The paragraphs of the printed chart take the christening and the burial from the event
// records of the open database; a reference to a record of another person is not followed.
TEST_F(FrameTest, ThePrintedChartTakesChristeningAndBurialFromTheEventRecords) {
  ReadyDatabase();
  frame().OpenEverything();
  DatabaseServices& parts = *frame().database().parts();
  AnnAndTom(parts.persons());
  EventRecords& events = parts.events().records();
  ChristeningRecord christening;
  // The link runs both ways: the event record names its person, and the person record below holds
  // the number of the event.
  christening.person = 2;
  christening.date = EncodeDate(1850, 5, 12, DateQualifier::kExact);
  PersonRecord tom, ann;
  ASSERT_TRUE(parts.persons().Read(2, tom));
  ASSERT_TRUE(parts.persons().Read(1, ann));
  tom.christening = static_cast<int16_t>(events.StoreChristening(0, christening));
  tom.burial = testing::Bury(events, 2, 0, "Oak Hill");
  // The record names person 2 while Ann is 1, and this mismatch is what the chart has to notice.
  ann.christening = tom.christening;  // Tom's record: not Ann's christening
  // The changes so far are only in the local copies; the chart reads the stored records.
  parts.persons().Write(2, tom);
  parts.persons().Write(1, ann);
  ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));
  hm().Type("P2\rQ");
  Key code = code::kShiftF5;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  frame().output().channel.Close();
  const std::string doc = ReadFile(data_ + kToday + ".DOC");
  EXPECT_NE(doc.find("1 Tom GRAY (#2) born ____; chr'd 12 May 1850; buried Oak Hill Cemetery."),
            std::string::npos) << doc;

  // The full stop right after the blank birth date shows that no christening was printed for Ann.
  EXPECT_NE(doc.find("3 Ann GRAY (#1) born ____.\r\n"), std::string::npos) << doc;
}

TEST_F(FrameTest, F6ListsTheDescendantsOfTheOpenDatabase) {
  ReadyDatabase();
  frame().OpenEverything();
  AnnAndTom(frame().database().parts()->persons());
  hm().Type("P1\rY");
  Key code = code::kF6;
  EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // waits at the prompt
  EXPECT_EQ(At(1, 3, "Gen  0 Ann GRAY (#1)"), "Gen  0 Ann GRAY (#1)");
  EXPECT_EQ(At(1, 4, "Gen  1 - Tom GRAY (#2)"), "Gen  1 - Tom GRAY (#2)");
  // Ann herself is generation 0 and is not counted, which leaves Tom as the only descendant.
  EXPECT_EQ(At(1, 5, " TOTAL: 1 Descendant Listings "), " TOTAL: 1 Descendant Listings ");
}

TEST_F(FrameTest, ShiftF3PrintsAPedigreeChartAndF3ShowsThePedigreeScreen) {
  ReadyDatabase();
  frame().OpenEverything();
  AnnAndTom(frame().database().parts()->persons());
  ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));
  hm().Type("P2\rQ");
  Key code = code::kShiftF3;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  EXPECT_EQ(code, code::kNoOp);
  frame().output().channel.Close();
  const std::string doc = ReadFile(data_ + kToday + ".DOC");
  EXPECT_NE(doc.find("PEDIGREE OF TOM GRAY"), std::string::npos) << doc;
  // Same numbering as in the ahnentafel: the mother of person 1 on the chart is number 3.
  EXPECT_NE(doc.find("   3___|Ann GRAY (#1)"), std::string::npos) << doc;

  // The pedigree screen over the title's tree frame.
  hm().Type("P2\r");
  code = code::kF3;
  EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // waits at the prompt
  EXPECT_EQ(At(2, 13, "Tom GRAY (#2)"), "Tom GRAY (#2)");
  EXPECT_EQ(At(2, 19, "Ann GRAY (#1)"), "Ann GRAY (#1)");
  EXPECT_EQ(At(1, 14, "\xc3"), "\xc3");
}

TEST_F(FrameTest, AltAOpensTheAncestorDisplayOverThePersonScreen) {
  ReadyDatabase();
  frame().OpenEverything();
  AnnAndTom(frame().database().parts()->persons());
  PersonScreen& person = frame().database().parts()->personScreen();
  Key code = code::kAltA;
  // No key has been typed, so the dispatch can only come back because the handler returns before
  // the display opens.
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // not on the person screen
  EXPECT_EQ(code, code::kNoOp);

  // Set by hand, since the test calls ShowPerson without running the person screen itself.
  frame().context().personScreenShown = true;
  // Tom has a mother, which is enough for the display to open.
  ASSERT_TRUE(Piece([&] { person.ShowPerson(2); }));
  hm().Ext(platform::scan::kRight);  // to Tom's mother
  hm().Type("Q");
  code = code::kAltA;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  EXPECT_EQ(code, code::kNoOp);
  // The step to Ann in the display has also moved the person screen beneath it from 2 to 1.
  EXPECT_EQ(person.Current(), 1);
  EXPECT_FALSE(frame().context().ancestorDisplayActive);
  EXPECT_EQ(At(1, 25, "Select :   E)dit,"), "Select :   E)dit,");

  // Ann has no parents: the key does nothing and reads no key.
  hm().Type("Q");
  code = code::kAltA;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  // The Q is still waiting. Had the display opened, it would have read the key and left the script
  // empty.
  EXPECT_EQ(hm().backend.script.size(), 1u);
}

TEST_F(FrameTest, F2ListsPersonsOfTheOpenDatabaseAndKeepsTheListForTheNextUse) {
  ReadyDatabase();
  frame().OpenEverything();
  AnnAndTom(frame().database().parts()->persons());
  // Chooses person 2 and then leaves with Escape, so this dispatch comes back.
  hm().Type("A2\r\x1b");
  Key code = code::kF2;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  EXPECT_EQ(code, code::kNoOp);
  // The next F2 shows the list again and adds below it.
  hm().Type("A1\r");
  code = code::kF2;
  // This time no Escape follows, so the run stops with the list still on the screen.
  EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  // Tom from the first use keeps the upper row and Ann is added beneath him, so the order is that
  // of choosing and not of the numbers.
  EXPECT_EQ(At(1, 4, "  2 Tom GRAY"), "  2 Tom GRAY");
  EXPECT_EQ(At(1, 5, "  1 Ann GRAY"), "  1 Ann GRAY");
}

TEST_F(FrameTest, ShiftF7PrintsTheIndividualSheetOfEachPersonChosen) {
  ReadyDatabase();
  frame().OpenEverything();
  AnnAndTom(frame().database().parts()->persons());
  ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));
  hm().Type("P2\r");
  Key code = code::kShiftF7;
  // Tom's sheet is already written when the run stops, so the file can be checked without leaving
  // the report.
  EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // waits at the prompt
  frame().output().channel.Close();
  const std::string doc = ReadFile(data_ + kToday + ".DOC");
  EXPECT_NE(doc.find("INDIVIDUAL SHEET FOR TOM GRAY"), std::string::npos) << doc;
  EXPECT_NE(doc.find("     MOTHER: Ann GRAY (#1)\r\n"), std::string::npos) << doc;
}

TEST_F(FrameTest, ShiftF4PrintsTheFamilyGroupSheetOfTheChosenCouple) {
  ReadyDatabase();
  frame().OpenEverything();
  DatabaseServices& parts = *frame().database().parts();
  AnnAndTom(parts.persons());
  // Ann's christening, which her paragraph on her son's sheet names.
  ChristeningRecord chr;
  // Ann was the first person added, so the event has to name number 1 to count as hers.
  chr.person = 1;
  chr.date = EncodeDate(1846, 8, 1, DateQualifier::kExact);
  PersonRecord ann;
  ASSERT_TRUE(parts.persons().Read(1, ann));
  ann.christening = static_cast<int16_t>(parts.events().records().StoreChristening(0, chr));
  parts.persons().Write(1, ann);
  ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));
  // The keys typed ahead of a sheet are dropped after it: one sheet a use.
  Key code = code::kNoOp;
  // The first pass is for Ann and the second for Tom. The channel stays open across both, so the
  // checks below search one document holding both sheets.
  for (const char* keys : {"P1\rS0\rQ", "P2\rS0\rQ"}) {
    hm().Type(keys);
    code = code::kShiftF4;
    ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
    EXPECT_EQ(code, code::kNoOp);
  }
  frame().output().channel.Close();
  const std::string doc = ReadFile(data_ + kToday + ".DOC");
  EXPECT_NE(doc.find("FAMILY GROUP SHEET"), std::string::npos) << doc;
  EXPECT_NE(doc.find("         Ann GRAY (#1)\r\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find(" | NAME: Tom GRAY (#2)\r\n"), std::string::npos) << doc;
  // Tom was given no christening, so this date can only be Ann's.
  EXPECT_NE(doc.find("   CHRD: 1 Aug 1846"), std::string::npos) << doc;
  // The same event again, now within the paragraph about Ann as the mother.
  EXPECT_NE(doc.find(" MOTHER: Ann GRAY (#1) born ____; chr'd 1 Aug 1846."), std::string::npos)
      << doc;
}

}  // namespace
}  // namespace kscrib::frame_testing
