/*
 * Checks the parser and the record builder on small sources made in memory. Most cases go through
 * a helper that pads the given lines to a full source, so each test spells out only the cells it
 * is about. Faults are compared by their whole message, which pins the line and column numbers as
 * well as the wording.
 */
#include "kscrib/scr_sources/screen_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kscrib {
namespace {

// A source with the given text lines (the rest blank) and colour lines (the rest A).
std::string Source(std::vector<std::string> text, std::vector<std::string> colours = {}) {
  // Resizing fixes both halves at 25 lines, so a case about the line count has to add to this text
  // or write its own.
  text.resize(25);
  colours.resize(25);
  std::string s;
  for (const auto& l : text) s += l + "\n";
  for (const auto& l : colours) s += l + "\n";
  return s;
}

TEST(ScreenSource, ParsesUtf8IntoCp437AndLettersIntoEntries) {
  ScreenSource src;
  std::string text = Source({"╔═╗ «Ä» ☺→", std::string(80, 'x')}, {"ABR", ""});
  ASSERT_EQ(ParseScreenSource(text, &src), "");
  // One byte per character of the first row, blanks included; column 11 is therefore the first
  // padded cell.
  const uint8_t want[] = {0xC9, 0xCD, 0xBB, 0x20, 0xAE, 0x8E, 0xAF, 0x20, 0x01, 0x1A};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(src.Char(i + 1, 1), want[i]) << i;
  EXPECT_EQ(src.Char(11, 1), 0x20);  // padded
  EXPECT_EQ(src.Char(80, 2), 'x');
  EXPECT_EQ(src.Entry(1, 1), 1);
  EXPECT_EQ(src.Entry(2, 1), 2);
  EXPECT_EQ(src.Entry(3, 1), 18);
  EXPECT_EQ(src.Entry(4, 1), 1);   // padded with A
  EXPECT_EQ(src.Entry(80, 25), 1);
}

TEST(ScreenSource, AcceptsCrLfAndTrailingEmptyLines) {
  std::string text = Source({"abc"});
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ScreenSource a, b;
  // Two empty lines after the fiftieth make 52, which the parser cuts back to 50.
  ASSERT_EQ(ParseScreenSource(text + "\n\n", &a), "");
  ASSERT_EQ(ParseScreenSource(crlf, &b), "");
  EXPECT_EQ(a.chars, b.chars);
  EXPECT_EQ(a.entries, b.entries);
}

TEST(ScreenSource, ReportsTheFaultyLine) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {Source({"", std::string(81, 'x')}), "line 2: 81 characters, at most 80"},
      {Source({"", "", "€"}), "line 3: column 1: U+20AC has no code page 437 form"},
      {Source({"a\tb"}), "line 1: column 2: U+0009 has no code page 437 form"},
      {Source({}, {"", "AS"}), "line 27: column 2: U+0053 is not a colour letter (A to R)"},
      {Source({"\xC3"}), "line 1: not valid UTF-8 at byte 1"},
      {"abc\n", "1 lines; a screen has 25 lines of text followed by 25 lines of colours"},
      {Source({}) + "extra\n",
       "51 lines; a screen has 25 lines of text followed by 25 lines of colours"},
  };
  for (const Case& c : cases) {
    ScreenSource src;
    EXPECT_EQ(ParseScreenSource(c.text, &src), c.message);
  }
}

TEST(ScreenSource, RecordTakesTheAttributesOfTheColourEntries) {
  ScreenSource src;
  ASSERT_EQ(ParseScreenSource(Source({"Hi"}, {"AL"}), &src), "");
  ColourTable colours{};
  // Only entries 1 and 12 are set, matching the letters A and L.
  colours[1] = 0x07;
  colours[12] = 0x1E;
  ScreenRecord rec = BuildScreenRecord(src, colours);
  EXPECT_EQ(rec[0], 'H');
  EXPECT_EQ(rec[1], 0x07);
  EXPECT_EQ(rec[2], 'i');
  EXPECT_EQ(rec[3], 0x1E);
  // The last cell has index 1999, so its bytes are 3998 and 3999; both come from padding, a blank
  // in entry 1.
  EXPECT_EQ(rec[3998], ' ');
  EXPECT_EQ(rec[3999], 0x07);
}

}  // namespace
}  // namespace kscrib
