// The installed screens: every source parses; the help pages name every hot key; each
// template leaves blank the cells its screen writes at fixed positions; what is not yet
// drawn is blank.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "kscrib/scr_sources/embedded_screens.h"
#include "kscrib/scr_sources/screen_source.h"

namespace kscrib {
namespace {

std::vector<ScreenSource> Parsed() {
  std::vector<ScreenSource> out;
  for (const EmbeddedScreen& e : EmbeddedScreenSources()) {
    ScreenSource s;
    std::string err = ParseScreenSource(e.text, &s);
    EXPECT_EQ(err, "") << e.name;
    out.push_back(s);
  }
  return out;
}

std::string RowText(const ScreenSource& s, int row) {
  std::string t;
  for (int c = 1; c <= kScreenColumns; ++c) t += static_cast<char>(s.Char(c, row));
  return t;
}

TEST(InstalledScreens, TwelveSourcesInRecordOrderThatParse) {
  const auto& sources = EmbeddedScreenSources();
  ASSERT_EQ(sources.size(), 12u);
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(sources[i].name, "record" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                                   ".scr");
  }
  Parsed();
}

// Every key of the hot-key dispatcher, as the help pages write it.
TEST(InstalledScreens, HelpPagesNameEveryHotKeyAndTheTerminalBindings) {
  const char* keys[] = {
      "Alt-W", "Alt-T", "Alt-I", "Alt-P", "Alt-O", "Alt-S", "Alt-H", "Alt-C", "Alt-B",
      "Alt-M", "Alt-A", "F7", "Shift-F7", "F1", "F2", "Shift-F2", "F3", "F4", "F5",
      "Shift-F5", "Alt-F5", "F6", "Shift-F6", "F8", "F9", "F10", "PgDn", "Ins", "Shift-F1",
      "Shift-F3", "Shift-F4", "Alt-F4", "Shift-F9", "Ctrl-F9", "Alt-F9", "Alt-F1", "Alt-F7",
      "Ctrl-A", "Ctrl-B", "Ctrl-C", "Ctrl-D", "Ctrl-F", "Ctrl-G", "Ctrl-I", "Ctrl-L",
      "Ctrl-N", "Ctrl-O", "Ctrl-P", "Ctrl-S", "Ctrl-T", "Ctrl-V", "Ctrl-X",
      // the second bindings on a terminal
      "Ctrl-J", "Ctrl-]", "Alt-4", "Alt-6", "Alt-8", "Alt-2", "Alt-1", "Alt-3"};
  std::vector<ScreenSource> s = Parsed();
  ASSERT_EQ(s.size(), 12u);
  std::string help;
  for (int page = 0; page <= 5; ++page)
    for (int row = 1; row <= kScreenRows; ++row)
      help += RowText(s[static_cast<size_t>(page)], row) + "\n";
  for (const char* k : keys) {
    // A whole key name: not the start of a longer one (F1 is not F10).
    std::string key = k;
    bool found = false;
    for (size_t at = help.find(key); at != std::string::npos; at = help.find(key, at + 1)) {
      char after = at + key.size() < help.size() ? help[at + key.size()] : ' ';
      char before = at > 0 ? help[at - 1] : ' ';
      if (!isalnum(static_cast<unsigned char>(after)) && before != '-') found = true;
    }
    EXPECT_TRUE(found) << key;
  }
  // The repair tool the error screens send the user to.
  EXPECT_NE(help.find("kscrutil recover DATADIR"), std::string::npos);
}

// Cells a screen writes at fixed positions: they must be blank in its template, or hold
// exactly the label the screen writes there itself.
struct Written {
  int record, col, row, len;
  const char* label = nullptr;
};

const Written kWritten[] = {
    // person screen, record 7: row 1 indicator, clock, low-disk and lock notices, count
    {7, 2, 1, 14}, {7, 17, 1, 10}, {7, 33, 1, 16}, {7, 27, 1, 28}, {7, 59, 1, 22},
    // the ditto values on rows 2-4
    {7, 10, 2, 28}, {7, 48, 2, 33}, {7, 10, 3, 3}, {7, 21, 3, 20}, {7, 48, 3, 3},
    {7, 59, 3, 20}, {7, 10, 4, 32}, {7, 48, 4, 33},
    // row 5: marks, linked-record notice, mode label, person number, child number
    {7, 2, 5, 1}, {7, 4, 5, 1}, {7, 6, 5, 1}, {7, 8, 5, 1}, {7, 10, 5, 1}, {7, 12, 5, 1},
    {7, 14, 5, 3}, {7, 3, 5, 15}, {7, 31, 5, 5}, {7, 36, 5, 10}, {7, 45, 5, 4},
    {7, 69, 5, 12},
    // the fields
    {7, 13, 6, 59}, {7, 79, 6, 1}, {7, 13, 7, 59},
    {7, 1, 8, 10, "Birth Date"}, {7, 13, 8, 23}, {7, 39, 8, 18, "State :   County :"},
    {7, 46, 8, 2}, {7, 57, 8, 20}, {7, 13, 9, 60},
    {7, 1, 10, 10, "Death Date"}, {7, 13, 10, 23}, {7, 39, 10, 18, "State :   County :"},
    {7, 46, 10, 2}, {7, 57, 10, 20}, {7, 13, 11, 60}, {7, 13, 12, 60}, {7, 13, 13, 60},
    {7, 11, 14, 1}, {7, 13, 14, 68}, {7, 11, 15, 1}, {7, 13, 15, 68},
    {7, 11, 16, 1}, {7, 13, 16, 68}, {7, 13, 17, 60},
    // the panel strip, record 10 rows 11-15: the panels write whole lines
    {10, 1, 11, 80}, {10, 1, 12, 80}, {10, 1, 13, 80}, {10, 1, 14, 80}, {10, 1, 15, 80},
    // marriage form, record 8 rows 8-17 in place: husband, wife, the two dates, the kind
    // and its word, the state label with the state, county, place, remark, the prompt
    {8, 14, 9, 66}, {8, 14, 10, 66}, {8, 14, 11, 23}, {8, 46, 11, 23}, {8, 14, 12, 8},
    {8, 39, 12, 18, "State :   County :"}, {8, 46, 12, 2}, {8, 57, 12, 20},
    {8, 14, 13, 60}, {8, 14, 14, 60}, {8, 4, 16, 72},
    // parent-records form, record 11 rows 13-20 drawn at rows 18-25: father, mother, child
    // number and note at column 17 of rows 19-22, the prompt at column 4 of row 24
    {11, 17, 14, 63}, {11, 17, 15, 63}, {11, 17, 16, 60}, {11, 17, 17, 60}, {11, 4, 19, 66},
    // christening form, record 8 rows 1-7 drawn at rows 8-14: date, state label with the
    // state, county, place, note, the prompt on row 13
    {8, 10, 2, 23}, {8, 38, 2, 18, "State :   County :"}, {8, 45, 2, 2}, {8, 56, 2, 20},
    {8, 10, 3, 60}, {8, 10, 4, 60}, {8, 4, 6, 60},
    // will form, record 8 rows 18-25 in place: both dates, the kind, the state label with the
    // state, county, place, note, the prompt
    {8, 13, 19, 23}, {8, 49, 19, 23}, {8, 13, 20, 6}, {8, 31, 20, 18, "State :   County :"},
    {8, 38, 20, 2}, {8, 49, 20, 20}, {8, 13, 21, 60}, {8, 13, 22, 60}, {8, 4, 24, 70},
    // burial form, record 9 rows 1-15 drawn at rows 11-25: cemetery, its location, place and
    // note, the tombstone's names, dates, person, inscription and note, the prompt
    {9, 18, 2, 35}, {9, 11, 3, 18, "State :   County :"}, {9, 18, 3, 2}, {9, 29, 3, 20},
    {9, 18, 4, 60}, {9, 18, 5, 60}, {9, 18, 7, 35}, {9, 18, 8, 35}, {9, 18, 9, 23},
    {9, 52, 9, 23}, {9, 18, 10, 55}, {9, 18, 11, 60}, {9, 18, 12, 60}, {9, 4, 14, 70},
    // immigration form, record 10 rows 1-10 drawn at rows 16-25: date, country and place of
    // origin, the destination's state label with the state, county and place, note, prompt
    {10, 13, 2, 23}, {10, 54, 2, 20}, {10, 13, 3, 60}, {10, 6, 5, 18, "State :   County :"},
    {10, 13, 5, 2}, {10, 24, 5, 20}, {10, 13, 6, 60}, {10, 13, 7, 60}, {10, 4, 9, 70},
    // place search, record 6 rows 23-25 drawn at rows 8-10: the state label with the state
    // and the county on row 9
    {6, 6, 24, 18, "State :   County :"}, {6, 13, 24, 2}, {6, 24, 24, 20},
};

TEST(InstalledScreens, TemplatesLeaveRoomForWhatTheScreensWrite) {
  std::vector<ScreenSource> s = Parsed();
  ASSERT_EQ(s.size(), 12u);
  for (const Written& w : kWritten) {
    const ScreenSource& src = s[static_cast<size_t>(w.record)];
    std::string cells;
    for (int c = w.col; c < w.col + w.len; ++c) cells += static_cast<char>(src.Char(c, w.row));
    const std::string blanks(static_cast<size_t>(w.len), ' ');
    std::string want = w.label ? std::string(w.label) : blanks;
    if (w.label && cells == blanks) continue;
    EXPECT_EQ(cells, want) << "record " << w.record << " column " << w.col << " row " << w.row;
  }
}

TEST(InstalledScreens, WhatIsNotDrawnYetIsBlank) {
  struct Rows {
    int record, first, last;
  } blank[] = {{6, 1, 22}, {7, 18, 25}, {10, 11, 15}, {10, 21, 25}, {11, 21, 25}};
  std::vector<ScreenSource> s = Parsed();
  ASSERT_EQ(s.size(), 12u);
  for (const Rows& r : blank) {
    for (int row = r.first; row <= r.last; ++row)
      EXPECT_EQ(RowText(s[static_cast<size_t>(r.record)], row), std::string(80, ' '))
          << "record " << r.record << " row " << row;
  }
}

// The macro box (record 10, rows 16-20) leaves blank what the picker writes: the letter, the
// macro's text and the row of the definition's questions.
TEST(InstalledScreens, TheMacroBoxLeavesItsFieldsBlank) {
  const ScreenSource src = Parsed()[10];
  EXPECT_EQ(src.Char(1, 16), 0xC9);   // ╔
  EXPECT_EQ(src.Char(80, 20), 0xBC);  // ╝
  EXPECT_EQ(src.Char(20, 17), ' ');
  EXPECT_EQ(RowText(src, 18).substr(1, 78), std::string(78, ' '));
  EXPECT_EQ(RowText(src, 19).substr(17, 60), std::string(60, ' '));
}

TEST(InstalledScreens, HelpBoxesAreFramed) {
  std::vector<ScreenSource> s = Parsed();
  ASSERT_EQ(s.size(), 12u);
  struct Box {
    int record, top, bottom;
  } boxes[] = {{9, 16, 25}, {11, 1, 12}};
  for (const Box& b : boxes) {
    const ScreenSource& src = s[static_cast<size_t>(b.record)];
    EXPECT_EQ(src.Char(1, b.top), 0xDA) << b.record;      // ┌
    EXPECT_EQ(src.Char(80, b.bottom), 0xD9) << b.record;  // ┘
    for (int row = b.top + 1; row < b.bottom; ++row) {
      EXPECT_EQ(src.Char(1, row), 0xB3) << b.record << " row " << row;  // │
      EXPECT_EQ(src.Char(80, row), 0xB3) << b.record << " row " << row;
    }
  }
}

}  // namespace
}  // namespace kscrib
