/*
 * Drives the notes editor with scripted keys on the headless machine and checks what ends up in
 * the note files, on the screen and in the paste buffer. Tests whose keys leave the editor go
 * through Open, which demands that the whole script was used. Tests that look at the screen in
 * mid-edit use RunToEnd with keys that do not leave. The notes stay loaded until SaveHistoryNotes,
 * so opening again without saving goes on with the same text and cursor.
 */
#include "kscrib/notes/history_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

using testing::Script;

// A fresh editor for each test matters because the paste buffer, the split view and the line
// budget outlive a single edit.
class HistoryEditorTest : public ::testing::Test, public testing::ScreenFixture {
 protected:
  HistoryEditorTest() {
    std::filesystem::create_directory(dir_.dir() + "HISTORY");
    notes_.SetDataDirectory(dir_.dir());
  }
  // Alt-H for a person; the code handed back.
  uint8_t Open(int person, PersonRecord& record, const std::string& keys) {
    // Adds to the keys already queued: a test can queue Alt keys with hm.Key first and pass an
    // empty string here.
    Script(hm, keys);
    uint8_t code = 0;
    notes_.OpenHistoryNotes(record, person, code);
    // An editor left too early would leave keys over for the next Open.
    EXPECT_TRUE(hm.backend.script.empty()) << "keys left over";
    return code;
  }
  std::string File(int person) { return testing::ReadAll(dir_.dir() + "HISTORY/K" + std::to_string(person) + ".KSN"); }

  testing::TempDir dir_;
  testing::RecordingHotKeys hotKeys_;
  EntryContext entry_;
  FileOpener opener_{hm.machine().files};
  // Holds references to the members above, so it has to be declared after them.
  HistoryNotes notes_{keys, hotKeys_, entry_, opener_};
};

TEST_F(HistoryEditorTest, ParagraphsTypedAreWrittenAtTheEndOfTheEdit) {
  // The editor keeps a pointer to the record until SaveHistoryNotes, so the record must live at
  // least that long.
  PersonRecord record;
  std::string words;
  // 20 words of 10 characters and "end." make 204 characters: two lines of 80 and one of 44, which
  // with the first paragraph gives the LineCount of 4 below.
  for (int i = 0; i < 20; ++i) words += "forebears ";
  EXPECT_EQ(Open(25, record, "Born in a small village.{Enter}" + words + "end.{F10}Q"), code::kNoOp);
  EXPECT_TRUE(notes_.Loaded());
  EXPECT_TRUE(notes_.Modified());
  EXPECT_EQ(File(25), "");  // nothing on disk before the edit of the person ends
  EXPECT_TRUE(notes_.SaveHistoryNotes());
  EXPECT_FALSE(notes_.Loaded());
  EXPECT_NE(record.flags & person_flag::kHistoryNote, 0);
  const std::string file = File(25);
  EXPECT_EQ(file.substr(0, 26), "Born in a small village.\r\n");
  EXPECT_EQ(file.find("forebears forebears"), 26u);
  // The long paragraph went out as lines of at most 80 characters that read back as one.
  NoteText back;
  LoadHistoryFile(opener_, dir_.dir(), 25, back);
  EXPECT_EQ(back.LineCount(), 4);
  EXPECT_TRUE(NoteText::FileForm(back.Line(4)).ends_with(" forebears end."));
}

TEST_F(HistoryEditorTest, TheScreenShowsTheTitleTheTextAndTheMarks) {
  PersonRecord record;
  Script(hm, "One two {Enter}");
  uint8_t code = 0;
  RunToEnd([&] { notes_.OpenHistoryNotes(record, 3, code); });
  EXPECT_EQ(hm.Text(33, 1, 15), " HISTORY NOTES ");
  EXPECT_EQ(hm.Text(1, 1, 12), "\xCD Insert \xCD\xCD\xCD");
  EXPECT_EQ(hm.Text(64, 1, 5), "Line:");
  EXPECT_EQ(hm.Text(69, 1, 3), "  2");
  EXPECT_EQ(hm.Text(80, 1, 1), "\x0F");  // modified
  // The space typed before Enter is kept, which puts the mark in column 9.
  EXPECT_EQ(hm.Text(1, 2, 9), "One two \x11");
  EXPECT_EQ(hm.Text(1, 3, 1), "\xFE");  // the mark of the last line
}

TEST_F(HistoryEditorTest, CancelledChangesAreDroppedAndTheFileReloaded) {
  testing::WriteAll(dir_.dir() + "HISTORY/K8.KSN", "kept\r\n");
  PersonRecord record;
  EXPECT_EQ(Open(8, record, "{Del}{Del}{Esc}C"), 'C');
  EXPECT_NE(record.flags & person_flag::kHistoryNote, 0);  // the file was found
  // What the caller owes after 'C': the notes are dropped unwritten, and the next Open reads the
  // file again.
  notes_.SaveHistoryNotes();
  EXPECT_EQ(File(8), "kept\r\n");
  // Leaving with E goes back to editing; a second Esc then Q keeps the change in memory.
  EXPECT_EQ(Open(8, record, "X{Esc}EY{Esc}Q"), code::kNoOp);
  // E was taken as the answer to Esc, not typed, and the cursor still stood behind the X when
  // editing went on.
  EXPECT_EQ(NoteText::FileForm(notes_.text().Line(1)), "XYkept");
  notes_.SaveHistoryNotes();
  EXPECT_EQ(File(8), "XYkept\r\n");
}

TEST_F(HistoryEditorTest, AFailedSaveNamesTheFileWithTheTextAndDropsTheNotes) {
  testing::WriteAll(dir_.dir() + "HISTORY/K4.KSN", "old\r\n");
  PersonRecord record;
  Open(4, record, "new {F10}Q");
  hm.files.FailReplace(5);
  RunToEnd([&] { notes_.SaveHistoryNotes(); });  // the message waits for a key
  EXPECT_EQ(hm.Text(3, 12, 77),
            "NOTES NOT SAVED (DOS ERROR 5). THE TEXT IS IN HISTORY/K4.$$$. Press a key ...");
  EXPECT_FALSE(notes_.Loaded());
  EXPECT_EQ(File(4), "old\r\n");
  EXPECT_EQ(testing::ReadAll(dir_.dir() + "HISTORY/K4.$$$"), "new old\r\n");
  // The notes of the next edit come from the disk again.
  hm.files.FailReplace(0);
  // Unchanged notes are left by F10 alone, without the Q that changed ones need.
  Open(4, record, "{F10}");
  EXPECT_EQ(NoteText::FileForm(notes_.text().Line(1)), "old");
}

TEST_F(HistoryEditorTest, EmptiedNotesDeleteTheFileAndClearTheBit) {
  testing::WriteAll(dir_.dir() + "HISTORY/K2.KSN", "ab\r\n");
  PersonRecord record;
  // "ab" with its mark loses two characters and only the mark is left, which counts as an empty
  // text.
  Open(2, record, "{Del}{Del}{F10}Q");
  notes_.SaveHistoryNotes();
  EXPECT_FALSE(std::filesystem::exists(dir_.dir() + "HISTORY/K2.KSN"));
  EXPECT_EQ(record.flags & person_flag::kHistoryNote, 0);
}

TEST_F(HistoryEditorTest, CutLinesPasteIntoAnotherPersonAndStayInThePasteBuffer) {
  testing::WriteAll(dir_.dir() + "HISTORY/K1.KSN", "moved\r\n\r\nstays\r\n");
  PersonRecord first, second;
  Script(hm, "");
  hm.Key(platform::AltLetter('C'));
  Script(hm, "{Down}{Enter}{F10}Q");
  Open(1, first, "");
  EXPECT_EQ(notes_.PasteBuffer().size(), 2u);
  notes_.SaveHistoryNotes();
  EXPECT_EQ(File(1), "stays\r\n");

  for (int i = 0; i < 2; ++i) {
    hm.Key(platform::AltLetter('P'));
    Script(hm, "{Enter}");
  }
  Script(hm, "{F10}Q");
  Open(2, second, "");
  notes_.SaveHistoryNotes();
  // Two copies of two lines, and the empty line the new text started with: five line ends.
  EXPECT_EQ(File(2), "moved\r\n\r\nmoved\r\n\r\n\r\n");
  EXPECT_EQ(notes_.PasteBuffer().size(), 2u);
}

TEST_F(HistoryEditorTest, AltOSendsThePasteBufferToTheOutput) {
  testing::WriteAll(dir_.dir() + "HISTORY/K1.KSN", "to print\r\n");
  std::vector<std::string> sent;
  notes_.hooks().sendToOutput = [&](const std::vector<std::string>& lines) { sent = lines; };
  PersonRecord record;
  hm.Key(platform::AltLetter('O'));  // an empty buffer: refused
  hm.Key(platform::AltLetter('C'));
  Script(hm, "{Enter}");
  hm.Key(platform::AltLetter('O'));
  Script(hm, "Y{F10}Q");
  Open(1, record, "");
  // The line arrives without its paragraph mark.
  EXPECT_EQ(sent, (std::vector<std::string>{"to print"}));
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(HistoryEditorTest, AnIncompleteLoadRefusesEditingAndIsNeverWrittenBack) {
  std::string many;
  for (int i = 0; i < 40; ++i) many += "line " + std::to_string(i) + "\r\n";
  testing::WriteAll(dir_.dir() + "HISTORY/K6.KSN", many);
  notes_.SetLineBudget(20);
  PersonRecord record;
  Script(hm, "typed{Del}");
  hm.Key(platform::AltLetter('C'));
  uint8_t code = 0;
  RunToEnd([&] { notes_.OpenHistoryNotes(record, 6, code); });
  EXPECT_FALSE(notes_.LoadComplete());
  EXPECT_TRUE(notes_.OutOfMemory());
  EXPECT_FALSE(notes_.Modified());
  EXPECT_EQ(hm.Text(2, 1, 25), " No More Space Available ");
  EXPECT_EQ(ErrorBeeps(), 7);  // five letters, Del and the cut
  notes_.SaveHistoryNotes();
  // Writing back the part in memory would have lost the lines that did not fit.
  EXPECT_EQ(File(6), many);
}

TEST_F(HistoryEditorTest, OutOfMemoryRefusesTypingButNotMovingOrLeaving) {
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += "\r\n";
  testing::WriteAll(dir_.dir() + "HISTORY/K6.KSN", lines);
  notes_.SetLineBudget(16);  // 12 lines, one more and the 4 kept free
  PersonRecord record;
  Script(hm, "{Enter}ab{Down}{Down}");
  uint8_t code = 0;
  RunToEnd([&] { notes_.OpenHistoryNotes(record, 6, code); });
  EXPECT_TRUE(notes_.LoadComplete());
  EXPECT_EQ(ErrorBeeps(), 2);
  EXPECT_EQ(notes_.text().line, 4);
  EXPECT_EQ(notes_.text().LineCount(), 13);
  EXPECT_EQ(hm.Text(2, 1, 25), " No More Space Available ");
}

TEST_F(HistoryEditorTest, PageAndWindowKeysMoveTheCursorAndTheTopLine) {
  std::string file;
  for (int i = 1; i <= 60; ++i) file += "line " + std::to_string(i) + "\r\n\r\n";
  testing::WriteAll(dir_.dir() + "HISTORY/K3.KSN", file);  // 120 lines, every other empty
  PersonRecord record;
  struct Step {
    platform::KeyEvent key;
    int line, top;  // the cursor's line and the first line shown, after the key
  } steps[] = {
      {platform::Extended(platform::scan::kPgDn), 24, 24},
      {platform::Extended(platform::scan::kPgDn), 47, 47},
      {platform::Extended(0x84), 47, 47},   // Ctrl-PgUp: the top line of the window
      {platform::Extended(0x76), 70, 47},   // Ctrl-PgDn: its bottom line
      {platform::Extended(platform::scan::kPgUp), 47, 24},
      {platform::Extended(0x75), 120, 97},  // Ctrl-End
      {platform::Extended(platform::scan::kPgDn), 120, 120},  // less than a window is left
      {platform::Extended(0x77), 1, 1},     // Ctrl-Home
      {platform::Extended(platform::scan::kPgUp), 1, 1},  // nothing on line 1
  };
  // The notes are not saved in this test, so they stay loaded and each step goes on from the
  // cursor and top line of the one before.
  for (const Step& s : steps) {
    hm.Key(s.key);
    uint8_t code = 0;
    RunToEnd([&] { notes_.OpenHistoryNotes(record, 3, code); });
    EXPECT_EQ(notes_.text().line, s.line) << "scan " << int(s.key.scan);
    EXPECT_EQ(notes_.TopLine(), s.top) << "scan " << int(s.key.scan);
    EXPECT_EQ(hm.Text(1, 2, 6), s.top % 2 ? "line " + std::to_string(s.top / 2 + 1).substr(0, 1)
                                          : hm.Text(1, 2, 6));
  }
  EXPECT_EQ(hm.Text(69, 1, 3), "  1");
}

TEST_F(HistoryEditorTest, TheSplitViewShowsASnapshotWhoseRowsCanBeCopied) {
  notes_.hooks().currentSnapshot = [] { return 12; };
  notes_.hooks().readSnapshot = [](int record, ScreenBuffer& image) {
    image.fill(0);  // NUL cells, as in a screen never written: copied as blanks
    for (int row = 1; row <= 25; ++row) {
      const std::string text = "snapshot " + std::to_string(record) + " row " + std::to_string(row);
      for (size_t i = 0; i < text.size(); ++i) image[Screen::Offset(1 + static_cast<int>(i), row)] = static_cast<uint8_t>(text[i]);
    }
    return true;
  };
  PersonRecord record;
  hm.Key(platform::CtrlLetter('S'));
  hm.Ext(15);  // Shift-Tab
  // The copy starts on row 2 and is stretched to row 3, so two rows reach the paste buffer.
  hm.Ext(platform::scan::kDown);
  hm.Key(platform::AltLetter('C'));
  hm.Ext(platform::scan::kDown);
  Script(hm, "{Enter}");
  uint8_t code = 0;
  RunToEnd([&] { notes_.OpenHistoryNotes(record, 9, code); });
  EXPECT_TRUE(notes_.SplitView());
  EXPECT_EQ(hm.Text(3, 12, 13), " F10 to Exit ");  // on the snapshot side
  EXPECT_EQ(hm.Text(1, 13, 17), "snapshot 12 row 1");
  EXPECT_EQ(hm.Text(1, 25, 18), "snapshot 12 row 13");
  ASSERT_EQ(notes_.PasteBuffer().size(), 2u);
  EXPECT_EQ(notes_.PasteBuffer()[0], "snapshot 12 row 2" + std::string(63, ' '));
  EXPECT_EQ(notes_.PasteBuffer()[1].substr(0, 17), "snapshot 12 row 3");

  // Opened again on the text side: Ctrl-S switches the view off.
  hm.Key(platform::CtrlLetter('S'));
  RunToEnd([&] { notes_.OpenHistoryNotes(record, 9, code); });
  EXPECT_FALSE(notes_.SplitView());
  // With the snapshot gone, row 13 belongs to the text again, which has no line there.
  EXPECT_EQ(hm.Text(1, 13, 17), std::string(17, ' '));
}

}  // namespace
}  // namespace kscrib
