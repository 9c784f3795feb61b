/*
 * Checks NoteText from the outside, comparing its lines and cursor with expected values after
 * loading, typing, cutting and moving. Loaded makes the load calls in their order and Keys plays a
 * string as keystrokes, so the table cases hold only data. The last two tests run long random
 * sequences: one checks the shape of the text after each step, the other compares its letters with
 * a plain string. Their generators start from fixed seeds, so a failing round and step come up
 * again on the next run.
 */
#include "kscrib/notes/history_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

namespace kscrib {
namespace {

// A string and not a char, so that "one" + M builds a std::string; a literal plus a char would
// only move a pointer.
const std::string M(1, kParagraphMark);

// StartLoad comes first because a new text already holds one line with the mark, and FinishLoad
// last because it ends the last paragraph. With no file lines the loop does nothing, and
// FinishLoad alone has to leave the single mark line.
NoteText Loaded(const std::vector<std::string>& fileLines) {
  NoteText t;
  t.StartLoad();
  for (size_t i = 0; i < fileLines.size(); ++i) {
    // The flag matters for a line of exactly 80 characters: 80 y at the end of the file stay
    // whole, with the mark on a line of its own, while the same line before "z" is cut into 79 y
    // and a space, then "y ".
    t.AppendFileLine(fileLines[i], i + 1 == fileLines.size());
  }
  t.FinishLoad();
  return t;
}

// Gives n * (word length + 1) characters and always ends with a space, unless n is 0 and the
// result is empty.
std::string Words(int n, const std::string& word) {
  std::string s;
  for (int i = 0; i < n; ++i) s += word + " ";
  return s;
}

TEST(NoteText, LoadCutsLongLinesAndRestoresParagraphs) {
  const std::string x120(120, 'x');
  const std::string a75 = Words(15, "abcd");  // 75 characters, ending with a space
  // Whether two file lines form one paragraph depends on the room left in the first. "short" and
  // "next" need 5 + 1 + 4 = 10 columns, so the break must have ended a paragraph; 74 characters, a
  // space and "abcdefgh" need 83, so the text goes on.
  struct Case {
    const char* what;
    std::vector<std::string> file;
    std::vector<std::string> lines;
  } cases[] = {
      {"no file lines", {}, {M}},
      {"an empty line is a paragraph of its own", {"one", "", "two"}, {"one" + M, M, "two" + M}},
      {"120 characters without a space: 79 and the rest", {x120},
       {std::string(79, 'x') + " ", std::string(41, 'x') + M}},
      {"a line whose next first word would fit ends its paragraph", {"short", "next line"},
       {"short" + M, "next line" + M}},
      {"lines of one paragraph stay one paragraph", {a75, "abcdefgh end"},
       {a75, "abcdefgh end" + M}},
      {"no space at the end: one is added", {a75.substr(0, 74), "abcdefgh"},
       {a75.substr(0, 74) + " ", "abcdefgh" + M}},
      {"a last line of 80 characters stays whole", {std::string(80, 'y')},
       {std::string(80, 'y'), M}},
      {"an 80-character line before others is cut", {std::string(80, 'y'), "z"},
       {std::string(79, 'y') + " ", "y ", "z" + M}},
      {"a long line is cut at its last space before column 81", {a75 + "abcdefgh tail"},
       {a75, "abcdefgh tail" + M}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Loaded(c.file).Lines(), c.lines) << c.what;
  }
}

TEST(NoteText, LinesLongerThan255AreReadWhole) {
  // One file line of 500 characters ending with a space. The joined lines must give the same 500
  // and then the mark, so cutting at spaces neither drops nor adds one.
  const NoteText t = Loaded({Words(100, "word")});
  std::string joined;
  for (const std::string& l : t.Lines()) joined += l;
  EXPECT_EQ(joined, Words(99, "word") + "word " + M);
  // 80 visible characters and the mark.
  for (const std::string& l : t.Lines()) EXPECT_LE(l.size(), 81u);
}

// A script of edits on a text: each step names an operation; the expectation is the lines
// and the cursor after it.
struct Step {
  const char* what;
  std::vector<std::string> start;
  // The cursor before the first key, both counted from 1.
  int line, col;
  // A hex escape swallows all hex digits after it, so a Delete followed by one of the letters a to
  // f needs the literal split in two.
  std::string keys;  // characters typed; \r Enter, \b Backspace, \x7f Delete
  std::vector<std::string> lines;
  int endLine, endCol;
};

void Keys(NoteText& t, const std::string& keys) {
  for (char k : keys) {
    if (k == '\r') {
      t.Enter();
    } else if (k == '\b') {
      t.Backspace();
    } else if (k == '\x7f') {
      t.Delete();
    } else {
      t.Type(k, true);
    }
  }
}

TEST(NoteText, EditingKeepsParagraphsWrapped) {
  const std::string a75 = Words(15, "abcd");
  // Two cases sit right on the 80-column limit. Typing "efgh" after 75 + 4 characters makes a last
  // word of 8, and 83 do not fit, so the word moves down and the cursor lands behind it in column
  // 9. Four Deletes shorten "abcdefgh" to "efgh", and 75 + 4 + 1 for its space is exactly 80, so
  // the word moves up and the cursor goes with it to column 76.
  const Step steps[] = {
      {"typing at the end", {M}, 1, 1, "Hello", {"Hello" + M}, 1, 6},
      {"the word that passes column 80 goes to the next line with the cursor",
       {a75 + "abcd" + M}, 1, 80, "efgh", {a75, "abcdefgh" + M}, 2, 9},
      {"a word without spaces is broken after column 79 with a space",
       {std::string(80, 'z') + M}, 1, 81, "q", {std::string(79, 'z') + " ", "zq" + M}, 2, 3},
      {"Enter splits a paragraph and Backspace joins it again", {"one two" + M}, 1, 5, "\r",
       {"one " + M, "two" + M}, 2, 1},
      {"Backspace in column 1 removes the mark of the line before", {"one " + M, "two" + M}, 2, 1,
       "\b", {"one two" + M}, 1, 5},
      {"Enter on an empty paragraph adds another", {M}, 1, 1, "\r", {M, M}, 2, 1},
      {"Delete at the mark joins the next paragraph and pulls it up", {"one" + M, "two" + M}, 1, 4,
       "\x7f ", {"one two" + M}, 1, 5},
      {"Delete at the end of the last line does nothing", {"one" + M}, 1, 4, "\x7f",
       {"one" + M}, 1, 4},
      {"removing letters of the next line's first word pulls it up",
       {a75, "abcdefgh end" + M}, 2, 1, "\x7f\x7f\x7f\x7f", {a75 + "efgh ", "end" + M}, 1, 76},
      {"Backspace at line 1 column 1 does nothing", {"x" + M}, 1, 1, "\b", {"x" + M}, 1, 1},
  };
  for (const Step& s : steps) {
    NoteText t;
    t.SetLines(s.start);
    t.line = s.line;
    t.col = s.col;
    Keys(t, s.keys);
    EXPECT_EQ(t.Lines(), s.lines) << s.what;
    EXPECT_EQ(t.line, s.endLine) << s.what;
    EXPECT_EQ(t.col, s.endCol) << s.what;
  }
}

TEST(NoteText, TypingAParagraphWrapsEveryLineWithinEightyColumns) {
  NoteText t;
  // 60 words of 10 characters with their space, then "end": 603 characters. Eight words fill a
  // line exactly, so the text takes eight lines.
  const std::string text = Words(60, "genealogy") + "end";
  Keys(t, text);
  ASSERT_GT(t.LineCount(), 5);
  std::string joined;
  for (int n = 1; n <= t.LineCount(); ++n) {
    const std::string& l = t.Line(n);
    EXPECT_LE(NoteText::FileForm(l).size(), 80u);
    if (n < t.LineCount()) {
      EXPECT_EQ(l.back(), ' ');
      // No line could take the next line's first word.
      const std::string next = t.Line(n + 1);
      // find_first_of gives the length of the next line's first word, and the 1 is its space. A
      // full line gives 80 + 9 + 1 = 90; a line of only seven words would give 70 + 9 + 1 = 80 and
      // fail, so a word that just fits must have been taken up.
      EXPECT_GT(l.size() + next.find_first_of(" " + M) + 1, 80u) << n;
    }
    joined += l;
  }
  EXPECT_EQ(joined, text + M);
  EXPECT_EQ(t.line, t.LineCount());
  // The size counts the mark, and the cursor stands on it: 43 visible characters, column 44.
  EXPECT_EQ(t.col, static_cast<int>(t.Line(t.line).size()));
}

TEST(NoteText, CutAndInsertLines) {
  NoteText t = Loaded({"first", "", "second", "", "third"});
  ASSERT_EQ(t.LineCount(), 5);
  NoteChange change;
  // Takes out "second" together with the empty paragraph after it, so inserting the cut in front
  // of "first" keeps the paragraphs apart.
  const std::vector<std::string> cut = t.CutLines(3, 4, &change);
  EXPECT_EQ(cut, (std::vector<std::string>{"second" + M, M}));
  EXPECT_EQ(t.Lines(), (std::vector<std::string>{"first" + M, M, "third" + M}));
  t.line = 1;
  t.InsertLines(cut);
  EXPECT_EQ(t.Lines(), (std::vector<std::string>{"second" + M, M, "first" + M, M, "third" + M}));
  EXPECT_EQ(t.line, 1);
  // Cutting everything leaves one empty paragraph.
  t.CutLines(1, t.LineCount(), &change);
  EXPECT_TRUE(t.Empty());
}

TEST(NoteText, CursorMoves) {
  NoteText t = Loaded({"one two three", "", "four"});
  t.End();
  EXPECT_EQ(t.col, 14);  // at the mark
  t.WordLeft();
  EXPECT_EQ(t.col, 9);
  t.WordRight();  // over the word, the mark and the empty paragraph
  EXPECT_EQ(t.line, 3);
  EXPECT_EQ(t.col, 1);
  t.Down();
  EXPECT_EQ(t.col, 5);  // the last line: its length
  t.Right();
  EXPECT_EQ(t.col, 5);  // nothing at the end of the last line
  t.Home();
  t.Left();
  EXPECT_EQ(t.line, 2);
  // Left from column 1 goes to column 80 of the line before, even though that line holds only the
  // mark. A column beyond the text is therefore a valid state between moves.
  EXPECT_EQ(t.col, 80);
  t.Type('x', true);  // the column is clamped to the line first
  EXPECT_EQ(t.Line(2), "x" + M);
}

}  // namespace
}  // namespace kscrib

namespace kscrib {
namespace {

// Seeded random edits; after each one the text keeps its shape: no empty line, the mark only
// at the end of a line and always at the end of the last, at most 80 visible characters a
// line, the cursor on a line and a column that exist.
TEST(NoteText, RandomEditsKeepTheTextWellFormed) {
  std::mt19937 random(1946);
  for (int round = 0; round < 40; ++round) {
    NoteText t;
    for (int step = 0; step < 400; ++step) {
      const int op = static_cast<int>(random() % 20);
      if (op < 12) {
        // One character in four is a space, so words stay short enough to wrap at spaces but long
        // ones still turn up. One in five is typed in overwrite mode.
        const char ch = random() % 4 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
        t.Type(ch, random() % 5 != 0);
      } else if (op < 14) {
        t.Enter();
      } else if (op < 15) {
        t.Backspace();
      } else if (op < 16) {
        t.Delete();
      } else {
        static void (NoteText::*const moves[])() = {&NoteText::Left, &NoteText::Right,
                                                    &NoteText::Up, &NoteText::Down};
        (t.*moves[random() % 4])();
      }
      ASSERT_GE(t.line, 1);
      ASSERT_LE(t.line, t.LineCount());
      ASSERT_GE(t.col, 1);
      ASSERT_LE(t.col, 81);
      for (int n = 1; n <= t.LineCount(); ++n) {
        const std::string& l = t.Line(n);
        // Has to stand before the next check, since back() on an empty string is undefined.
        ASSERT_FALSE(l.empty()) << round << "/" << step;
        // find returns the first mark, so a line with a second one fails: for "a" and two marks it
        // gives 1 where 2 is expected.
        ASSERT_EQ(l.find(kParagraphMark), l.back() == kParagraphMark ? l.size() - 1 : std::string::npos)
            << round << "/" << step << " line " << n;
        ASSERT_LE(NoteText::FileForm(l).size(), 80u) << round << "/" << step;
      }
      ASSERT_EQ(t.Lines().back().back(), kParagraphMark) << round << "/" << step;
    }
  }
}

// Letters typed anywhere (insert mode) end up in the text in the order a plain string would
// hold them: the wrapping never loses, doubles or moves a letter past the cursor.
TEST(NoteText, LettersTypedAtTheCursorStayInOrder) {
  std::mt19937 random(8);
  const auto isLetter = [](char c) { return c >= 'a' && c <= 'z'; };
  for (int round = 0; round < 30; ++round) {
    NoteText t;
    // Holds letters only. Wrapping may add a space inside a long word, so spaces cannot be
    // compared; typed ones just move the wrapping, and the next typed letter checks the result.
    std::string model;
    for (int step = 0; step < 300; ++step) {
      const int op = static_cast<int>(random() % 10);
      if (op < 3) {
        static void (NoteText::*const moves[])() = {&NoteText::Left, &NoteText::Right,
                                                    &NoteText::Up, &NoteText::Down,
                                                    &NoteText::WordLeft, &NoteText::WordRight};
        (t.*moves[random() % 6])();
        continue;
      }
      if (op < 5) {
        t.Type(' ', true);
        continue;
      }
      // Type clamps the column itself, but the count below needs the column where the letter will
      // really go.
      t.ClampColumn();
      size_t before = 0;
      for (int n = 1; n < t.line; ++n) {
        before += static_cast<size_t>(std::count_if(t.Line(n).begin(), t.Line(n).end(), isLetter));
      }
      const std::string& l = t.Line(t.line);
      // Counts the letters left of the cursor on its own line. With "ab cd" and column 5 the first
      // four characters hold three letters, so the new one enters the model at index 3.
      before += static_cast<size_t>(std::count_if(
          l.begin(), l.begin() + std::min<long>(t.col - 1, static_cast<long>(l.size())), isLetter));
      const char ch = static_cast<char>('a' + random() % 26);
      model.insert(before, 1, ch);
      t.Type(ch, true);
      std::string letters;
      for (const std::string& line : t.Lines()) {
        std::copy_if(line.begin(), line.end(), std::back_inserter(letters), isLetter);
      }
      ASSERT_EQ(letters, model) << round << "/" << step;
    }
  }
}

}  // namespace
}  // namespace kscrib
