#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::terminal {
namespace {

// A renderer that has already sent one frame of the given screen.
struct Sent {
  // The full first frame is thrown away, so later output holds differences alone.
  explicit Sent(RenderOptions o = {}) : r(o) {
    std::string first;
    r.Render(video, first);
  }
  // Each call also makes the current screen the new baseline. Tests call it once without checking
  // the result to settle the cursor before the change they measure.
  std::string Next() {
    std::string out;
    r.Render(video, out);
    return out;
  }
  VideoMemory video;
  Renderer r;
};

TEST(Renderer, FirstFrameClearsAndSendsEveryCell) {
  VideoMemory v;
  v.Put(1, 1, 0xC9, 0x1E);
  v.Put(80, 25, 'z', 0x07);
  Renderer r;
  std::string out;
  r.Render(v, out);
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  // Attribute 0x1E is foreground 14 (entry 227) on background 1 (entry 19), and 0xC9 is the
  // double-line corner U+2554.
  EXPECT_NE(out.find("\x1b[0;38;5;227;48;5;19m\u2554"), std::string::npos);
  EXPECT_NE(out.find('z'), std::string::npos);
  // Each row ends in the last column, where the position becomes unknown, so the next row starts
  // with an explicit move; column 1 is left out.
  for (int row = 2; row <= 25; ++row) {
    EXPECT_NE(out.find("\x1b[" + std::to_string(row) + "H"), std::string::npos) << row;
  }
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos);  // blanks are spaces, never EL
  std::string again;
  r.Render(v, again);
  EXPECT_EQ(again, "");  // nothing changed, nothing sent
}

TEST(Renderer, TypingOneCharacterSendsOnlyIt) {
  Sent s;
  s.video.SetCursor(10, 5);
  s.Next();
  s.video.Put(10, 5, 'x', 0x07);
  s.video.SetCursor(11, 5);
  EXPECT_EQ(s.Next(), "x");  // the cursor was there and ends where the character left it
  s.video.Put(40, 12, 'y', 0x07);
  // After the y the cursor has to go back to column 11 of row 5, where the video memory still has
  // it.
  EXPECT_EQ(s.Next(), "\x1b[12;40Hy\x1b[5;11H");
}

TEST(Renderer, RunsMergeSmallGapsAndMoveOverLargeOnes) {
  Sent s;
  s.video.SetCursor(1, 1);
  s.Next();
  s.video.PutChar(2, 3, 'a');
  s.video.PutChar(7, 3, 'b');   // gap of four blanks: sent along
  s.video.PutChar(20, 3, 'c');  // far: a column move
  EXPECT_EQ(s.Next(), "\x1b[3;2Ha    b\x1b[20Gc\x1b[H");
}

TEST(Renderer, SgrOnlyWhenTheAttributeChanges) {
  Sent s;
  s.video.SetCursor(1, 1);
  s.Next();
  s.video.Put(1, 2, 'a', 0x1E);
  s.video.Put(2, 2, 'b', 0x1E);
  s.video.Put(3, 2, 'c', 0xCF);  // blink bit, bright white on red
  // The b shares the attribute of the a and gets no sequence. 0xCF splits into foreground 15
  // (231), background 4 (124) and blink (5).
  EXPECT_EQ(s.Next(),
            "\x1b[2H\x1b[0;38;5;227;48;5;19mab\x1b[0;38;5;231;48;5;124;5mc\x1b[H");
}

TEST(Renderer, ColourModes) {
  struct Case {
    ColorMode mode;
    uint8_t attr;
    const char* sgr;
  } cases[] = {
      {ColorMode::k256, 0x07, "\x1b[0;38;5;248;48;5;16m"},
      {ColorMode::k256, 0x70, "\x1b[0;38;5;16;48;5;248m"},
      {ColorMode::k256, 0x06, "\x1b[0;38;5;130;48;5;16m"},  // brown, not dark yellow
      {ColorMode::kTrueColor, 0x1E, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {ColorMode::kTrueColor, 0x06, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {ColorMode::k16, 0x1E, "\x1b[0;93;44m"},  // red and blue bits swap
      {ColorMode::k16, 0x4C, "\x1b[0;91;41m"},
      {ColorMode::k16, 0x93, "\x1b[0;36;44;5m"},
      {ColorMode::k8, 0x1E, "\x1b[0;1;33;44m"},
  };
  for (const Case& c : cases) {
    Renderer r(RenderOptions{c.mode});
    // The cast makes a failure print the attribute as a number instead of a character.
    EXPECT_EQ(r.Sgr(c.attr), c.sgr) << int(c.attr);
  }
}

TEST(Renderer, ChoosesColourModeFromTheEnvironment) {
  EXPECT_EQ(ChooseColorMode("xterm-256color", nullptr, nullptr), ColorMode::k256);
  EXPECT_EQ(ChooseColorMode("tmux-256color", "truecolor", nullptr), ColorMode::kTrueColor);
  EXPECT_EQ(ChooseColorMode("linux", nullptr, nullptr), ColorMode::k16);
  EXPECT_EQ(ChooseColorMode("screen", nullptr, nullptr), ColorMode::k16);
  EXPECT_EQ(ChooseColorMode(nullptr, nullptr, nullptr), ColorMode::k16);
  // The override wins even over a COLORTERM that promises more.
  EXPECT_EQ(ChooseColorMode("xterm-256color", "24bit", "16"), ColorMode::k16);
}

TEST(Renderer, CursorShapeVisibilityAndLastColumn) {
  Sent s;
  s.video.SetCursorShape(0x20, 0);  // hidden
  EXPECT_EQ(s.Next(), "\x1b[?25l");
  EXPECT_EQ(s.Next(), "");
  s.video.SetCursorShape(0, 7);  // a block, shown again
  s.video.SetCursor(5, 5);
  // The order is part of the check: move, then shape, then show, so the cursor appears in its
  // final place and form.
  EXPECT_EQ(s.Next(), "\x1b[5;5H\x1b[1 q\x1b[?25h");
  s.video.SetCursorShape(6, 7);
  EXPECT_EQ(s.Next(), "\x1b[3 q");
  // Writing the last column leaves the cursor's place unknown: the next move is explicit.
  s.video.PutChar(80, 5, '!');
  s.video.SetCursor(80, 5);
  EXPECT_EQ(s.Next(), "\x1b[80G!\x1b[5;80H");
}

TEST(Renderer, ControlCodeGlyphsAndNul) {
  Sent s;
  s.video.SetCursor(1, 1);
  s.Next();
  s.video.PutChar(1, 4, 0x00);
  s.video.PutChar(2, 4, 0x03);
  s.video.PutChar(3, 4, 0x1B);
  // NUL comes out as a space and 0x1B as an arrow glyph, so cell contents cannot start an escape
  // sequence.
  EXPECT_EQ(s.Next(), "\x1b[4H \u2665\u2190\x1b[H");
}

TEST(Renderer, SynchronizedOutputAndInvalidate) {
  Sent s(RenderOptions{ColorMode::k16, true});
  EXPECT_EQ(s.Next(), "");  // an empty frame is not wrapped
  s.video.SetCursor(9, 1);
  EXPECT_EQ(s.Next(), "\x1b[9G");  // nor a cursor move
  s.r.Invalidate();
  std::string full = s.Next();
  EXPECT_EQ(full.rfind("\x1b[?2026h\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_GT(full.size(), 2000u);
}

// Only a frame that changes more than one row is wrapped in the synchronized-output markers;
// a keystroke costs its character and at most 2 bytes of cursor movement.
TEST(Renderer, SynchronizedOutputOnlyAroundSeveralRows) {
  Sent s(RenderOptions{ColorMode::k16, true});
  s.video.SetCursor(10, 5);
  s.Next();
  // Overtype: the character, and the cursor is already where it goes next.
  s.video.PutChar(10, 5, 'a');
  s.video.SetCursor(11, 5);
  EXPECT_EQ(s.Next(), "a");
  // A character typed over the same one changes no cell: the cursor steps on by writing the
  // cell again (here a blank); and steps back by a backspace.
  s.video.SetCursor(12, 5);
  EXPECT_EQ(s.Next(), " ");
  s.video.SetCursor(11, 5);
  EXPECT_EQ(s.Next(), "\b");
  // At the end of a field the cursor stays on the character typed: one backspace.
  s.video.PutChar(11, 5, 'b');
  EXPECT_EQ(s.Next(), "b\b");
  // A deletion that pulls the rest of the row left: its cells and one cursor move.
  s.video.PutChar(10, 5, 'b');
  s.video.PutChar(11, 5, ' ');
  s.video.SetCursor(10, 5);
  EXPECT_EQ(s.Next(), "\bb \b\b");
  // A character that is not ASCII is its UTF-8 bytes.
  s.video.PutChar(10, 5, 0x82);
  s.video.SetCursor(11, 5);
  EXPECT_EQ(s.Next(), "\u00e9");
  // A whole row, and the cursor on another: not wrapped.
  for (int col = 1; col <= 80; ++col) s.video.PutChar(col, 25, '-');
  std::string row = s.Next();
  EXPECT_EQ(row, "\x1b[25H" + std::string(80, '-') + "\x1b[5;11H");
  // Two rows: wrapped.
  s.video.PutChar(1, 1, 'x');
  s.video.PutChar(1, 2, 'y');
  EXPECT_EQ(s.Next(), "\x1b[?2026h\x1b[Hx\x1b[2Hy\x1b[5;11H\x1b[?2026l");
}

TEST(Renderer, LinuxConsoleCursorShape) {
  Sent s(RenderOptions{ColorMode::k16, false, true});
  s.video.SetCursorShape(0, 7);
  EXPECT_EQ(s.Next(), "\x1b[?6c");
}

}  // namespace
}  // namespace platform::terminal
