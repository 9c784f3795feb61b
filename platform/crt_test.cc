/*
 * Checks clipping in VideoMemory and then the console on top of it: wrapping, scrolling, line
 * insertion, clearing and control characters. Each test starts from a fresh screen and reads the
 * cells back, mostly through RowText, whose rows and columns are screen coordinates even when a
 * window is set.
 */
#include "platform/crt.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string RowText(const VideoMemory& v, int row, int from = 1, int len = 80) {
  std::string s;
  for (int c = from; c < from + len; ++c) s += static_cast<char>(v.Char(c, row));
  return s;
}

// A run of text keeps to its row: what falls off either side or off the screen is dropped.
TEST(VideoMemory, PutTextClipsToTheRow) {
  // At column -1 the letters a and b fall on columns -1 and 0 and are dropped, so c lands in
  // column 1. At column 78 the z would need column 81; it must not continue on row 2.
  struct Case { int col, row; const char* text; const char* row1; const char* row2; };
  for (const Case c : {Case{-1, 1, "abcd", "cd  ", "    "}, Case{78, 1, "wxyz", "    ", "    "},
                       Case{1, 0, "abcd", "    ", "    "}, Case{1, 26, "abcd", "    ", "    "},
                       Case{200, 1, "abcd", "    ", "    "}}) {
    VideoMemory v;
    v.PutText(c.col, c.row, c.text, 0x1E);
    std::string first, second;
    for (int col = 1; col <= 4; ++col) first += static_cast<char>(v.Char(col, 1));
    for (int col = 1; col <= 4; ++col) second += static_cast<char>(v.Char(col, 2));
    EXPECT_EQ(first, c.row1) << c.col << "," << c.row;
    EXPECT_EQ(second, c.row2) << c.col << "," << c.row;
    if (c.col == 78) {
      EXPECT_EQ(v.Char(80, 1), 'y');
      EXPECT_EQ(v.Attr(80, 1), 0x1E);
    }
  }
}

TEST(Crt, WritesWithAttributeAndWrapsInsideWindow) {
  VideoMemory v;
  Crt crt(v);
  crt.Window(11, 5, 15, 6);
  crt.SetTextAttr(0x1E);
  // The window is five columns by two rows: five letters fill the first row, three go to the
  // second, and the cursor stops at window column 4, row 2.
  crt.Write("abcdefgh");
  EXPECT_EQ(RowText(v, 5, 11, 5), "abcde");
  EXPECT_EQ(RowText(v, 6, 11, 5), "fgh  ");
  EXPECT_EQ(v.Attr(11, 5), 0x1E);
  EXPECT_EQ(v.Char(16, 5), ' ');  // nothing outside the window
  EXPECT_EQ(crt.WhereX(), 4);
  EXPECT_EQ(crt.WhereY(), 2);
}

TEST(Crt, LineFeedAtBottomScrollsOnlyTheWindow) {
  VideoMemory v;
  Crt crt(v);
  // A marker above the window, which scrolling must leave alone.
  v.PutChar(1, 1, 'X');
  crt.Window(1, 2, 80, 4);
  crt.WriteLn("one");
  crt.WriteLn("two");
  // This text stands on the window's last row, so its line feed scrolls "one" out and frees the
  // row for "four".
  crt.WriteLn("three");
  crt.Write("four");
  EXPECT_EQ(v.Char(1, 1), 'X');
  EXPECT_EQ(RowText(v, 2, 1, 5), "two  ");
  EXPECT_EQ(RowText(v, 3, 1, 5), "three");
  EXPECT_EQ(RowText(v, 4, 1, 5), "four ");
}

TEST(Crt, InsLineAndDelLineMoveRowsBelowTheCursor) {
  VideoMemory v;
  Crt crt(v);
  crt.Window(1, 1, 80, 3);
  crt.Write("a\r\nb\r\nc");
  crt.GotoXY(1, 2);
  // Inserting at row 2 pushes b to row 3 and c out of the window. The first DelLine brings b back
  // up, the second removes it.
  crt.InsLine();
  EXPECT_EQ(RowText(v, 1, 1, 1) + RowText(v, 2, 1, 1) + RowText(v, 3, 1, 1), "a b");
  crt.DelLine();
  crt.DelLine();
  EXPECT_EQ(RowText(v, 1, 1, 1) + RowText(v, 2, 1, 1) + RowText(v, 3, 1, 1), "a  ");
}

TEST(Crt, ClrScrClrEolGotoXY) {
  VideoMemory v;
  Crt crt(v);
  crt.Write(std::string(80, '#'));
  crt.Window(10, 1, 20, 2);
  crt.SetTextAttr(0x70);
  // Window column 5 is screen column 14, so ClrEol blanks columns 14 to 20 and the marks from 21
  // on stay.
  crt.GotoXY(5, 1);
  crt.ClrEol();
  EXPECT_EQ(RowText(v, 1, 9, 14), "#####       ##");
  EXPECT_EQ(v.Attr(14, 1), 0x70);
  crt.GotoXY(50, 1);  // outside the window: ignored
  EXPECT_EQ(crt.WhereX(), 5);
  crt.ClrScr();
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(RowText(v, 1, 9, 14), "#           ##");
}

TEST(Crt, BellAndBackspace) {
  VideoMemory v;
  Crt crt(v);
  int bells = 0;
  crt.SetBell([&] { ++bells; });
  // The backspace only moves the cursor back; it is the c that replaces the b.
  crt.Write("\a\a\aab\bc");
  EXPECT_EQ(bells, 3);
  EXPECT_EQ(RowText(v, 1, 1, 3), "ac ");
}

}  // namespace
}  // namespace platform
