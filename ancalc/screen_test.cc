/*
 * Runs Screen on a headless machine whose video memory, clock and speaker the tests can inspect
 * and whose keyboard is fed in advance. Several tests take a text snapshot of the screen, open and
 * close something, and expect the same snapshot again; colours are checked separately through
 * single cells.
 */
#include "ancalc/screen.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace ancalc {
namespace {

using platform::headless::HeadlessMachine;
using platform::headless::ScriptExhausted;

class AncalcScreen : public ::testing::Test {
 protected:
  // Must be declared before screen, which keeps a reference to this machine and is therefore built
  // after it and destroyed before it.
  HeadlessMachine hm;
  Screen screen{hm.machine()};
};

TEST_F(AncalcScreen, WindowsRestoreWhatTheyCoveredInStackOrder) {
  screen.ClearToBackground();
  screen.PrintAt(5, 5, "underneath");
  const std::string before = hm.Screen();
  screen.OpenWindow(3, 3, 6, 20, colour::kYellow, colour::kBlack, Frame::kDouble, true);
  EXPECT_EQ(hm.Text(3, 3, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(hm.Attr(4, 4), 0x0E);
  EXPECT_EQ(hm.Attr(23, 5), 0x08);  // shadow two columns right
  EXPECT_EQ(hm.Attr(10, 9), 0x08);  // and one row below
  screen.PrintAt(1, 1, "inside");
  EXPECT_EQ(hm.Text(4, 4, 6), "inside");
  screen.OpenWindow(6, 10, 3, 30, colour::kRed, colour::kLightGray, Frame::kSingle, false);
  screen.PrintCentred(1, "centred");
  // The interior is 28 wide and starts at column 11; (28 - 7) / 2 + 1 = 11 is the interior column,
  // which is screen column 21.
  EXPECT_EQ(hm.Text(21, 7, 7), "centred");
  EXPECT_EQ(screen.WindowCount(), 2);
  screen.CloseWindow();
  EXPECT_EQ(hm.Text(4, 4, 6), "inside");
  screen.CloseWindow();
  EXPECT_EQ(hm.Screen(), before);
}

TEST_F(AncalcScreen, TextIsClippedToTheWindowInterior) {
  screen.ClearToBackground();
  screen.OpenWindow(2, 2, 3, 10, colour::kWhite, colour::kRed, Frame::kSingle, false);
  screen.PrintAt(1, 1, "far too long for this window");
  screen.PrintAt(5, 1, "below the window");
  // Eight interior columns hold "far too " and no more. The literal is split after \xB3 because
  // the f of "far" would otherwise be read as another hex digit.
  EXPECT_EQ(hm.Text(2, 3, 10), "\xB3" "far too \xB3");
  EXPECT_EQ(hm.Text(2, 4, 10), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(hm.Row(5), std::string(80, ' '));
}

TEST_F(AncalcScreen, ClosingWithNoWindowOpenOnlySaysSo) {
  screen.ClearToBackground();
  hm.video().SetCursor(10, 12);
  const std::string before = hm.Screen();
  screen.CloseWindow();
  EXPECT_EQ(hm.Text(10, 12, 19), "NO WINDOW TO REMOVE");
  std::string expected = before;
  // A snapshot row takes 81 characters, 80 columns and a separator, so row 12, column 10 is at 11
  // * 81 + 9.
  expected.replace(11 * 81 + 9, 19, "NO WINDOW TO REMOVE");
  EXPECT_EQ(hm.Screen(), expected);
  EXPECT_EQ(hm.Attr(10, 12), kBackground);
}

// The 31st open is refused but counted, so closing has to work through the refusal and then 30
// full screens of saved cells, well beyond the four reserved.
TEST_F(AncalcScreen, ThirtyWindowsStackAndAnExtraOneIsHarmless) {
  screen.ClearToBackground();
  const std::string before = hm.Screen();
  for (int i = 0; i < Screen::kMaxWindows + 1; ++i) {
    screen.OpenWindow(1, 1, 25, 80, i % 16, i % 8, Frame::kDouble, false);
  }
  EXPECT_EQ(screen.WindowCount(), Screen::kMaxWindows + 1);
  screen.CloseAllWindows();
  EXPECT_EQ(hm.Screen(), before);
}

TEST_F(AncalcScreen, InputBoxPromptsAndLineEditing) {
  screen.ClearToBackground();
  screen.OpenInputBox(12, 2);
  EXPECT_EQ(hm.Text(18, 12, 2), "\xC9\xCD");
  EXPECT_EQ(hm.Text(61, 12, 1), "\xBB");
  EXPECT_EQ(hm.Text(62, 13, 2), "\xDB\xDB");
  EXPECT_EQ(hm.Text(20, 16, 44), std::string(44, '\xDB'));
  EXPECT_EQ(hm.Attr(19, 13), 0x4F);

  // The backspace removes the X before c is typed.
  hm.Type("abX\bc\r");
  EXPECT_EQ(screen.ReadText(1, "Name: "), "abc");
  EXPECT_EQ(hm.Text(20, 13, 9), "Name: abc");

  // Letters at a number prompt: asked again by itself, the row blanked first.
  hm.Type("twelve\r\r42\r");
  // "twelve" and the empty line are both turned down before 42 is taken.
  ParsedNumber n = screen.ReadNumber(2, "Number: ");
  EXPECT_EQ(n.value, 42);
  // The two trailing blanks show that the longer earlier answer was wiped.
  EXPECT_EQ(hm.Text(20, 14, 12), "Number: 42  ");

  // 80 characters fit, more are refused; the field shows the end of the text.
  hm.Type(std::string(85, '7') + "\r");
  // The last five sevens are refused and Enter is still accepted at the full length.
  const std::string long_text = screen.ReadText(1, "Name: ");
  EXPECT_EQ(long_text, std::string(80, '7'));
  EXPECT_EQ(hm.Text(61, 13, 1), "\xBA");  // the frame is intact

  screen.ClearInputBox();
  // 46 columns from 18 reach 63, and row 16 is included, so the shadow is covered too.
  for (int r = 12; r <= 16; ++r) EXPECT_EQ(hm.Text(18, r, 46), std::string(46, ' ')) << r;
  EXPECT_EQ(hm.Attr(62, 13), kBackground);
}

TEST_F(AncalcScreen, MessageStaysTwoSecondsThenCloses) {
  screen.ClearToBackground();
  const std::string before = hm.Screen();
  const int64_t start = hm.clock.Millis();
  screen.ShowMessage("That is an invalid number. Try again.", 21, 40);
  // The refusal tone's 150 ms come on top of the 2000 ms, about 2150 in total, hence the looser
  // upper limit.
  EXPECT_GE(hm.clock.Millis() - start, 2000);
  EXPECT_LT(hm.clock.Millis() - start, 2500);
  EXPECT_EQ(hm.Screen(), before);
  EXPECT_FALSE(hm.speaker.tones.empty());
}

TEST(AncalcAttribute, BlinkingForegroundsSetTheBlinkBit) {
  EXPECT_EQ(Attribute(colour::kWhite, colour::kBlue), 0x1F);
  EXPECT_EQ(Attribute(colour::kRed, colour::kLightGray), 0x74);
  EXPECT_EQ(Attribute(16 + colour::kYellow, colour::kBlack), 0x8E);
}

}  // namespace
}  // namespace ancalc
