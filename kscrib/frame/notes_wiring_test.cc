#include <gtest/gtest.h>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/notes/macros.h"
#include "kscrib/storage/storage_adapters.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib::frame_testing {
namespace {

TEST_F(FrameTest, AltHWritesTheNotesAtTheEndOfThePersonEditAndMarksThePerson) {
  ReadyDatabase();
  frame().OpenEverything();
  Persons& persons = frame().database().parts()->persons();
  // From the status screen: U, A)dd, a surname, Alt-H in the next field, a note, F10 and Q
  // out of the editor, F10 to end the form.
  hm().Type("UAGray\r");
  hm().Key(platform::AltLetter('H'));
  hm().Type("Came over in 1850.");
  hm().Ext(platform::scan::kF10);
  hm().Type("Q");
  hm().Ext(platform::scan::kF10);
  uint8_t code = 0;
  EXPECT_FALSE(Piece([&] { frame().StatusScreen(code); }));
  EXPECT_EQ(testing::ReadAll(data_ + "HISTORY/K1.KSN"), "Came over in 1850.\r\n");
  EXPECT_EQ(At(4, 5, "H"), "H") << hm().Screen();
  PersonRecord back;
  ASSERT_TRUE(persons.Read(1, back));
  EXPECT_NE(back.flags & person_flag::kHistoryNote, 0);
  EXPECT_FALSE(frame().notes().Loaded());

  // At the browse level Alt-H edits the person and opens the notes at once; the peek panel
  // (Ctrl-S up to panel 4) shows the file's first lines.
  hm().Key(platform::AltLetter('H'));
  hm().Ext(117);  // Ctrl-End: typing goes on at the end (the form types over by default)
  hm().Type(" Later.");
  hm().Ext(platform::scan::kF10);
  hm().Type("Q");
  hm().Ext(platform::scan::kF10);
  frame().settings().SetPersonPanel(3);
  hm().Key(Ctrl('S'));
  EXPECT_FALSE(Piece([&] { frame().database().parts()->personScreen().Run(code); }));
  EXPECT_EQ(testing::ReadAll(data_ + "HISTORY/K1.KSN"), "Came over in 1850. Later.\r\n");
  EXPECT_EQ(At(1, 19, "Came over in 1850. Later."), "Came over in 1850. Later.");
}

}  // namespace
}  // namespace kscrib::frame_testing

namespace kscrib::frame_testing {
namespace {

TEST_F(FrameTest, CtrlEnterTypesTheCurrentMacroIntoAFieldOfTheForm) {
  ReadyDatabase();
  frame().OpenEverything();
  DataFileRecords macros(frame().database().catalogue().data(kMacros));
  StoreMacro(macros, 'A', "Gray");
  hm().Type("UA");
  hm().Key(KeyEvent{13, platform::scan::kEnter, true});  // Ctrl-Enter, then Enter at once
  hm().Type("\r\r");
  hm().Ext(platform::scan::kF10);
  uint8_t code = 0;
  EXPECT_FALSE(Piece([&] { frame().StatusScreen(code); }));
  PersonRecord back;
  ASSERT_TRUE(frame().database().parts()->persons().Read(1, back));
  EXPECT_EQ(back.name, ComposeName("Gray", ""));
}

TEST_F(FrameTest, SnapshotsAreDroppedAtAnExitWithoutSaving) {
  ReadyDatabase();
  frame().OpenEverything();
  hm().Ext(67);  // F9
  hm().Type("S");
  uint8_t code = 0;
  EXPECT_FALSE(Piece([&] { frame().StatusScreen(code); }));
  EXPECT_EQ(frame().snapshots().Current(), 12);
  hm().Type("N");
  code = 'Q';
  ASSERT_TRUE(Piece([&] { frame().ExitQuestions(code); }));
  EXPECT_EQ(frame().snapshots().Current(), 0);
  int records = 0;
  frame().screen().screensFile().RecordCount(&records);
  EXPECT_EQ(records, 12);
}

}  // namespace
}  // namespace kscrib::frame_testing
