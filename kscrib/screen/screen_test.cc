/*
 * Runs the screen services against the test machine and reads the results back from its video
 * memory, clock, speaker and keyboard. Many tests fill the screen with dots, draw something, take
 * it away and compare the text with a copy made before, so a cell that was not put back shows up.
 * Tests that need the screens file write one into a temporary directory and open it before
 * anything reads a record. The help viewer is driven by keys queued before it is called.
 */
#include "kscrib/screen/screen.h"

#include <gtest/gtest.h>

#include "kscrib/screen/help_pages.h"
#include "kscrib/screen/test_support.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib {
namespace {

using platform::scan::kF10;
using testing::ScreenFixture;

class ScreenTest : public ::testing::Test, public ScreenFixture {
 protected:
  // Each row gets 80 copies of one character in attribute 0x07, a background on which any changed
  // character stands out.
  void FillScreen(char ch) {
    for (int r = 1; r <= 25; ++r) screen.WriteText(std::string(80, ch), 1, r, 0x07);
  }
};

TEST_F(ScreenTest, DirectWrites) {
  // Empty text must leave the cell alone, attribute included, so 0x07 is still there and not 0x1F.
  screen.WriteText("", 5, 5, 0x1F);
  EXPECT_EQ(hm.Attr(5, 5), 0x07);
  screen.WriteText("Hello", 5, 5, 0x1F);
  EXPECT_EQ(hm.Text(5, 5, 5), "Hello");
  EXPECT_EQ(hm.Attr(9, 5), 0x1F);
  EXPECT_EQ(hm.video().CursorCol(), 1);  // direct writes leave the cursor
  screen.WriteCentred(std::string(80, 'x'), 7, 0x07);
  EXPECT_EQ(hm.Row(7), std::string(80, 'x'));
  // Two characters start at 41 - 1 = column 40.
  screen.WriteCentred("ab", 8, 0x07);
  EXPECT_EQ(hm.Text(40, 8, 2), "ab");
  // Three cells from column 5 are columns 5 to 7, so column 8 must keep its 0x1F. The letters
  // stay, as only attributes are painted.
  screen.PaintAttributes(3, 5, 5, 0x70);
  EXPECT_EQ(hm.Text(5, 5, 5), "Hello");
  EXPECT_EQ(hm.Attr(7, 5), 0x70);
  EXPECT_EQ(hm.Attr(8, 5), 0x1F);
  // Writes past the screen's edge are cut, never outside video memory.
  screen.WriteText("overflow", 78, 25, 0x07);
  EXPECT_EQ(hm.Text(78, 25, 3), "ove");
  uint8_t cells[20];
  // The offset is 24 * 160 + 79 * 2 = 3998, which leaves 2 of the 4000 bytes. The cell read is the
  // last letter of "ove", written just above.
  screen.ReadCells(Screen::Offset(80, 25), cells, 10);  // only one cell remains
  EXPECT_EQ(cells[0], 'e');
}

TEST_F(ScreenTest, MessageBoxSavesAndRestoresRows11To13) {
  FillScreen('.');
  const std::string before = hm.Screen();
  screen.popups().OpenMessageBox();
  EXPECT_TRUE(screen.popups().MessageBoxShown());
  EXPECT_TRUE(hm.video().CursorHidden());
  std::string top = hm.Row(11), middle = hm.Row(12), bottom = hm.Row(13);
  // The cast matters where char is signed: 218 would otherwise compare as a negative number.
  EXPECT_EQ(static_cast<uint8_t>(top[0]), 218);
  EXPECT_EQ(top.substr(1, 78), SingleRules(78));
  EXPECT_EQ(static_cast<uint8_t>(top[79]), 191);
  EXPECT_EQ(middle.substr(1, 78), Blanks(78));
  EXPECT_EQ(static_cast<uint8_t>(bottom[79]), 217);
  EXPECT_EQ(hm.Attr(40, 12), screen.Colour(colour::kMessageBox));
  EXPECT_EQ(hm.Row(10), std::string(80, '.'));
  uint8_t code = 0;
  // A key is left waiting so that the check after closing proves the keyboard was emptied.
  hm.machine().keyboard.Push(platform::Ascii('x'));
  screen.popups().CloseMessageBox(code);
  EXPECT_EQ(code, 'Z');
  EXPECT_FALSE(screen.popups().MessageBoxShown());
  EXPECT_FALSE(hm.video().CursorHidden());
  EXPECT_FALSE(hm.machine().keyboard.KeyPressed());
  EXPECT_EQ(hm.Screen(), before);
}

TEST_F(ScreenTest, MessageRowsAndAlertArea) {
  FillScreen('.');
  const std::string before = hm.Screen();
  screen.popups().ShowAlertArea();
  // The text makes the alert differ from the empty box, so the final comparison would fail if the
  // second call saved the rows again.
  screen.WriteCentred("ALERT", 3, 0x0F);
  EXPECT_TRUE(screen.popups().AlertShown());
  EXPECT_NE(hm.Row(3).find("ALERT"), std::string::npos);
  screen.popups().ShowAlertArea();  // a second alert keeps the first saved rows
  screen.popups().RestoreAlert();
  EXPECT_FALSE(screen.popups().AlertShown());
  EXPECT_EQ(hm.Screen(), before);
}

TEST_F(ScreenTest, PopupKeepsScreenAndWindow) {
  FillScreen('.');
  const std::string before = hm.Screen();
  // A window smaller than the screen lets the test tell the kept window from the whole-screen one
  // set while the pop-up is open.
  screen.SetWindow({5, 5, 60, 20});
  WindowRect kept = screen.popups().OpenPopup();
  EXPECT_TRUE(screen.popups().InsideWindow());
  EXPECT_TRUE(screen.rowClock().Suspended());
  EXPECT_EQ(screen.CurrentWindow(), kWholeScreen);
  screen.WriteText("POP-UP", 1, 1, 0x70);
  uint8_t code = 0;
  screen.popups().ClosePopup(kept, code);
  EXPECT_EQ(code, 'Z');
  EXPECT_FALSE(screen.popups().InsideWindow());
  EXPECT_FALSE(screen.rowClock().Suspended());
  EXPECT_EQ(screen.CurrentWindow(), (WindowRect{5, 5, 60, 20}));
  // The console is asked as well, since the bounds held by the screen could be right while the
  // console's own window was not.
  EXPECT_EQ(hm.machine().crt.WindowLeft(), 5);
  EXPECT_EQ(hm.Screen(), before);
}

TEST_F(ScreenTest, ClearRowsKeepsTheWindow) {
  FillScreen('.');
  screen.SetWindow({10, 10, 20, 12});
  // This attribute differs from the 0x07 of the fill, so finding it on row 4 proves that the
  // clearing used the console's text attribute.
  hm.machine().crt.SetTextAttr(0x1E);
  screen.ClearRows(3, 4);
  EXPECT_EQ(hm.Row(3), Blanks(80));
  EXPECT_EQ(hm.Attr(80, 4), 0x1E);
  EXPECT_EQ(hm.Row(5), std::string(80, '.'));
  EXPECT_EQ(hm.machine().crt.WindowTop(), 10);
}

TEST_F(ScreenTest, DoubleBoxInWorkBuffer) {
  FillScreen('.');
  screen.DoubleBoxInBuffer(11, 6, 20, 8, "TITLE");
  EXPECT_EQ(hm.Row(5), std::string(80, '.'));  // drawn off-screen only
  // The work buffer is put on the screen so that the helpers, which read video memory, can look at
  // the drawing.
  screen.RestoreScreen(screen.Buf(Buffer::kWork));
  // The inside is columns 11 to 20 and rows 6 to 8, so the corner is at column 10, row 5. Two rule
  // characters follow, and the title starts at column 13.
  EXPECT_EQ(hm.Text(10, 5, 12),
            "\xC9\xCD\xCDTITLE\xCD\xCD\xCD\xBB");
  EXPECT_EQ(hm.Text(10, 7, 12), "\xBA" + Blanks(10) + "\xBA");
  EXPECT_EQ(hm.Text(10, 9, 12), "\xC8" + DoubleRules(10) + "\xBC");
  EXPECT_EQ(hm.Text(9, 7, 1), ".");
  EXPECT_EQ(hm.Attr(10, 5), screen.Colour(colour::kFrame));
}

TEST_F(ScreenTest, ClockTickShowsTheMinuteOnce) {
  hm.clock.Set(2026, 12, 22, 9, 5, 0);
  screen.rowClock().Tick();
  EXPECT_EQ(hm.Text(17, 1, 10), "\xCD 9:05 am ");
  EXPECT_EQ(hm.Attr(17, 1), screen.Colour(colour::kClock));
  // The marks stand in for the clock field: they survive a tick that draws nothing and vanish when
  // the time is written.
  screen.WriteText("xxxxxxxxxx", 17, 1, 0x07);
  screen.rowClock().Tick();  // same minute: no redraw
  EXPECT_EQ(hm.Text(17, 1, 10), "xxxxxxxxxx");
  screen.rowClock().Stop();
  // One minute passes while the clock is stopped, so the marks must stay although the minute has
  // changed. Restart then writes 9:06 at once, without a further tick.
  hm.clock.Advance(60000);
  screen.rowClock().Tick();
  EXPECT_EQ(hm.Text(17, 1, 10), "xxxxxxxxxx");
  screen.rowClock().Restart();
  EXPECT_EQ(hm.Text(17, 1, 10), "\xCD 9:06 am ");
  // The literal for midnight is in two pieces because a hex escape takes in every hex digit that
  // follows, and would swallow the 12. The cases cover both hours shown as 12, a one-digit
  // afternoon hour and the last minute before noon.
  struct Case {
    int h, m;
    const char* text;
  } cases[] = {{0, 0, "\xCD" "12:00 am "}, {12, 30, " 12:30 pm "}, {21, 7, "  9:07 pm "},
               {11, 59, " 11:59 am "}};
  for (const Case& c : cases) EXPECT_EQ(RowClock::Text(c.h, c.m), c.text) << c.h;
}

TEST_F(ScreenTest, ErrorBeepAndSingleBeepTones) {
  screen.sound().ErrorBeep();
  screen.sound().SingleBeep();
  std::vector<int> hz;
  for (const auto& t : hm.speaker.tones) hz.push_back(t.hz);
  // These are the tones of both calls in order, with 0 Hz for silence. The first tone lasts 30 ms,
  // and the second begins 20 ms after it ends.
  EXPECT_EQ(hz, (std::vector<int>{896, 0, 768, 0, 896, 0}));
  EXPECT_EQ(hm.speaker.tones[1].atMs - hm.speaker.tones[0].atMs, 30);
  EXPECT_EQ(hm.speaker.tones[2].atMs - hm.speaker.tones[1].atMs, 20);
}

// A burst of refused keys (a long paste into a field) never holds the program up: each beep
// still sounds, but only the first of a burst waits its 100 ms; after a quiet spell the next
// beep is timed again.
TEST_F(ScreenTest, ErrorBeepsInABurstDoNotWait) {
  const int64_t start = hm.clock.Millis();
  for (int i = 0; i < 2000; ++i) screen.sound().ErrorBeep();
  EXPECT_EQ(ErrorBeeps(), 2000);
  // All 2000 beeps together move the clock by the 100 ms of the first one.
  EXPECT_EQ(hm.clock.Millis() - start, 100);

  hm.clock.Advance(Sound::kBurstMs);
  const int64_t quiet = hm.clock.Millis();
  screen.sound().ErrorBeep();
  EXPECT_EQ(hm.clock.Millis() - quiet, 100);
  EXPECT_EQ(ErrorBeeps(), 2001);
}

TEST_F(ScreenTest, TemplatesAndHelpBoxes) {
  dir = testing::MakeTempDir();
  ASSERT_EQ(screen.screensFile().Open(testing::WriteScreensFile(dir, 13)), 0);
  ASSERT_EQ(screen.LoadTemplates(), 0);
  // The test file marks its records: the characters of record n are 'A' + n, so the letter tells
  // which record a buffer came from.
  EXPECT_EQ(screen.Buf(Buffer::kPersonTemplate)[0], 'A' + 7);
  EXPECT_EQ(screen.strips().rows1to10[0], 'A' + 10);
  EXPECT_EQ(screen.Buf(Buffer::kNamesListStrip)[0], 'A' + 10);
  // Byte 480 is the first one after the three rows of the strip, where the buffer must be zero.
  EXPECT_EQ(screen.Buf(Buffer::kNamesListStrip)[480], 0);
  // Byte 479 is the attribute of the strip's last cell, so this checks that the row copied
  // separately reached the end.
  EXPECT_EQ(screen.strips().childOrderStrip[479], 11);

  FillScreen('.');
  const std::string before = hm.Screen();
  screen.popups().ShowHelpBox(2, 5);  // cursor high: the box goes low, from row 14
  EXPECT_TRUE(screen.popups().HelpBoxShown());
  EXPECT_EQ(hm.Row(13), std::string(80, '.'));
  EXPECT_EQ(hm.Row(14), std::string(80, 'A' + 11));
  EXPECT_EQ(hm.Row(25), std::string(80, 'A' + 11));
  // Kind 3 ignores the cursor row, so 0 is accepted here.
  screen.popups().ShowHelpBox(3, 0);
  EXPECT_EQ(hm.Screen(), before);
  // Ten rows from row 2 end at row 11, which leaves rows 1 and 12 as the dots around the box.
  screen.popups().ShowHelpBox(1, 20);  // cursor low: the box goes to the top
  EXPECT_EQ(hm.Row(1), std::string(80, '.'));
  EXPECT_EQ(hm.Row(2), std::string(80, 'A' + 9));
  EXPECT_EQ(hm.Row(11), std::string(80, 'A' + 9));
  EXPECT_EQ(hm.Row(12), std::string(80, '.'));
  screen.popups().RemoveHelpBox();
  // Row 13 is the last cursor row that sends the box low. Kind 4 has 5 rows and covers 16 to 20,
  // so row 21 keeps its dots.
  screen.popups().ShowHelpBox(4, 13);
  EXPECT_EQ(hm.Row(16), std::string(80, 'A' + 10));
  EXPECT_EQ(hm.Row(21), std::string(80, '.'));
  screen.popups().RemoveHelpBox();
  EXPECT_EQ(hm.Screen(), before);
}

TEST_F(ScreenTest, DamagedScreensFileIsAReadFault) {
  dir = testing::MakeTempDir();
  ASSERT_EQ(screen.screensFile().Open(testing::WriteScreensFile(dir, 11, true)), 0);
  int count = 0;
  EXPECT_EQ(screen.screensFile().RecordCount(&count), platform::dos::kDiskReadError);
  // The buffer starts as zeros, so the check after the failed read shows that no record text
  // reached its first byte.
  ScreenBuffer b{};
  EXPECT_EQ(screen.screensFile().Read(10, b.data()), platform::dos::kDiskReadError);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(screen.LoadTemplates(), platform::dos::kDiskReadError);
  EXPECT_NE(screen.screensFile().Open(dir + "/MISSING.SCR"), 0);
}

TEST_F(ScreenTest, ScreensFileSnapshotsAndTruncate) {
  dir = testing::MakeTempDir();
  ScreensFile& f = screen.screensFile();
  ASSERT_EQ(f.Open(testing::WriteScreensFile(dir, 12)), 0);
  ScreenBuffer snap;
  snap.fill('s');
  EXPECT_EQ(f.Write(12, snap.data()), 0);
  // Records count from 0, so writing record 12 made 13 of them. Record 14 would leave a gap at 13;
  // it is refused, and the count stays at 13.
  EXPECT_EQ(f.Write(14, snap.data()), platform::dos::kDiskWriteError);
  int count = 0;
  f.RecordCount(&count);
  EXPECT_EQ(count, 13);
  EXPECT_EQ(f.Truncate(12), 0);
  f.RecordCount(&count);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(f.Truncate(20), 0);  // never grows
  f.RecordCount(&count);
  EXPECT_EQ(count, 12);
}

TEST_F(ScreenTest, HelpViewerStepsAndWraps) {
  dir = testing::MakeTempDir();
  ASSERT_EQ(screen.screensFile().Open(testing::WriteScreensFile(dir, 12)), 0);
  FillScreen('.');
  const std::string before = hm.Screen();
  std::vector<char> seen;
  // P from page 0 wraps to 5, N from 5 wraps to 0; X is refused; F10 leaves.
  hm.Type("P");
  hm.Type("N");
  hm.Type("n");
  hm.Type("X");
  hm.Ext(kF10);
  uint8_t code = 0;
  HelpPages(keys, code);
  EXPECT_EQ(code, 'Z');
  EXPECT_EQ(hm.Screen(), before);
  // The single beep belongs to the X; the lower-case n is accepted like N.
  EXPECT_EQ(ErrorBeeps(), 1);

  // The page shown after each key.
  hm.Type("P");
  // No leaving key is queued, so the last page is still on the screen when the run ends. Page 5
  // shows 'A' + 5, which is F.
  RunToEnd([&] { HelpPages(keys, code); });
  EXPECT_EQ(hm.Text(1, 1, 1), "F");
  // From page 0 the keys lead to 5, back to 0 and on to 1, which shows B.
  hm.Type("PNN");
  RunToEnd([&] { HelpPages(keys, code); });
  EXPECT_EQ(hm.Text(1, 1, 1), "B");
}

TEST_F(ScreenTest, HelpViewerReportsAMissingPage) {
  dir = testing::MakeTempDir();
  ASSERT_EQ(screen.screensFile().Open(testing::WriteScreensFile(dir, 3)), 0);
  // Three records hold pages 0 to 2. Two keys reach page 2, and the third asks for record 3, the
  // number the error must carry.
  hm.Type("NNN");
  uint8_t code = 0;
  try {
    HelpPages(keys, code);
    // Reached only if nothing was thrown, in which case the test has to fail.
    ADD_FAILURE() << "no error";
  } catch (const FatalIoError& e) {
    EXPECT_EQ(e.code, platform::dos::kDiskReadError);
    EXPECT_EQ(e.record, 3);
    EXPECT_NE(e.file.find("KSCRIB.SCR"), std::string::npos);
  }
}

TEST_F(ScreenTest, ShowNameFollowsTheNameOptions) {
  screen.WriteText(std::string(80, '.'), 1, 6, 7);
  const std::string name = std::string("Smith") + kNameSeparator + "John";
  screen.ShowName(name, 20, 3, 6, 0x1F, 0x07);
  // One column more than the width is read: the dot at column 23 shows that the padding stops
  // after 20 cells.
  EXPECT_EQ(hm.Text(3, 6, 21), "John SMITH" + Blanks(10) + ".");
  EXPECT_EQ(hm.Attr(3, 6), 0x1F);
  EXPECT_EQ(hm.Attr(13, 6), 0x07);
  // The options are changed in place, and the next ShowName call follows them without anything
  // being rebuilt.
  screen.names().surnameFirst = true;
  screen.names().capitalsOnScreen = false;
  screen.ShowName(name, 20, 3, 6, 0x1F, 0x07);
  EXPECT_EQ(hm.Text(3, 6, 20), "Smith, John" + Blanks(9));
}

TEST_F(ScreenTest, AhnentafelImage) {
  screen.BuildAhnentafelImage();
  // The image is built off-screen, so it has to be copied to the screen before its rows can be
  // read.
  screen.RestoreScreen(screen.Buf(Buffer::kAhnentafelImage));
  EXPECT_EQ(hm.Text(1, 2, 28), "Select : P)erson #,   Q)uit ");
  EXPECT_EQ(hm.Row(3), DoubleRules(80));
  EXPECT_EQ(hm.Text(1, 4, 80), "TAFEL# PERSON NAME" + Blanks(41) + "BIRTH        DEATH   ");
  EXPECT_EQ(hm.Attr(1, 4), screen.Colour(colour::kTitle));
}

}  // namespace
}  // namespace kscrib
