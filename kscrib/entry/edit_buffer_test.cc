/*
 * Drives an edit buffer directly, with no screen or key reader. Each test builds a buffer from a
 * start text and a maximum length, applies cursor and edit steps, and checks the text, the cursor
 * or the returned outcome.
 */
#include "kscrib/entry/edit_buffer.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

using Outcome = EditBuffer::Outcome;

TEST(EditBuffer, PutInsertsOrOverwritesAndAFullFieldDropsItsLastCharacter) {
  EditBuffer b("abc", 4);
  b.Home();
  EXPECT_EQ(b.Put('x', true), Outcome::kChanged);
  EXPECT_EQ(b.text(), "xabc");
  EXPECT_EQ(b.Put('y', true), Outcome::kChanged);  // full: "c" falls off
  EXPECT_EQ(b.text(), "xyab");
  EXPECT_EQ(b.Put('z', false), Outcome::kChanged);
  EXPECT_EQ(b.text(), "xyzb");
  b.End();
  EXPECT_EQ(b.Put('!', true), Outcome::kRefused);
}

TEST(EditBuffer, WordMovesStopAtTheStartOfWords) {
  EditBuffer b("one  two three", 80);
  b.End();
  // From offset 14, past "three", the steps land on 9, then over both blanks on 5, then on 0,
  // where a further step stays.
  const size_t left[] = {9, 5, 0, 0};
  for (size_t want : left) {
    b.WordLeft();
    EXPECT_EQ(b.cursor(), want);
  }
  const size_t right[] = {5, 9, 14, 14};
  for (size_t want : right) {
    b.WordRight();
    EXPECT_EQ(b.cursor(), want);
  }
}

TEST(EditBuffer, EscapeEmptiesAndBringsBackAndRestoreGivesTheEntryText) {
  EditBuffer b("Smith", 20);
  b.End();
  b.Backspace();
  b.Escape();
  EXPECT_EQ(b.text(), "");
  // Brings back "Smit", the text the first Escape emptied; Restore goes back further, to the
  // "Smith" the buffer was built with.
  b.Escape();
  EXPECT_EQ(b.text(), "Smit");
  b.Restore();
  EXPECT_EQ(b.text(), "Smith");
  b.MoveTo(2);
  b.CutToEnd();
  EXPECT_EQ(b.text(), "Sm");
  b.End();
  EXPECT_EQ(b.Delete(), Outcome::kRefused);
}

TEST(EditBuffer, PutTextKeepsEveryCharacterAndCutsAtTheFieldEnd) {
  EditBuffer b("ab", 6);
  b.MoveTo(1);
  b.PutText("\xAE" "x" "\xAF", true);  // guillemets as stored
  EXPECT_EQ(b.text(), "a\xAEx\xAF" "b");
  EXPECT_EQ(b.cursor(), 4u);
  // From offset 4, "1" replaces "b" and "2" fills the sixth place; "345" is cut.
  b.PutText("12345", false);
  EXPECT_EQ(b.text(), "a\xAEx\xAF" "12");
  EXPECT_EQ(b.cursor(), 6u);
}

}  // namespace
}  // namespace kscrib
