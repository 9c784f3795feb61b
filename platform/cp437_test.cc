/*
 * Checks the code page conversions in both directions: single cells and whole text to UTF-8, the
 * encoder for lengths of one to four bytes, and the reverse map. Expected values are literals,
 * except in the round trip, which reads the glyph table itself.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, GlyphsOfSampleBytesInUtf8) {
  struct Row {
    uint8_t ch;
    const char* utf8;
  } rows[] = {
      {0x00, " "},           {0x01, "\u263A"}, {0x04, "\u2666"}, {'A', "A"},
      {0x7F, "\u2302"},      {0x81, "\u00FC"}, {0xAE, "\u00AB"}, {0xB3, "\u2502"},
      {0xC9, "\u2554"},      {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xFF, "\u00A0"},
  };
  for (const Row& r : rows) {
    std::string out;
    AppendCellUtf8(out, r.ch);
    EXPECT_EQ(out, r.utf8) << "byte " << int(r.ch);
  }
}

TEST(Cp437, TextToUtf8KeepsControlBytes) {
  std::string out;
  // The literals are split because a hex escape takes in every hex digit after it: "\x82e" would
  // be one escape, not byte 82 and the letter e.
  AppendTextUtf8(out, "N\x82" "e \xCD\xCD\xBA\r\n\x0C\x1B" "E\x7F");
  EXPECT_EQ(out, "N\u00e9e \u2550\u2550\u2551\r\n\x0C\x1B" "E\x7F");
}

TEST(Cp437, ReverseMapRoundTripsAndKnowsAliases) {
  for (int b = 0x20; b <= 0xFF; ++b) {
    // 7F is skipped because its glyph, the house, has no way back.
    if (b == 0x7F) continue;
    EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[b]), b) << b;
  }
  EXPECT_EQ(UnicodeToCp437(0x03B2), 0xE1);  // beta
  EXPECT_EQ(UnicodeToCp437(0x03BC), 0xE6);  // mu
  EXPECT_EQ(UnicodeToCp437(0x2126), 0xEA);  // Ohm sign
  EXPECT_EQ(UnicodeToCp437(0x2211), 0xE4);  // n-ary sum
  EXPECT_EQ(UnicodeToCp437(0x2208), 0xEE);  // element of
  EXPECT_EQ(UnicodeToCp437(0x263A), -1);    // control-code glyphs are keys, not text
  EXPECT_EQ(UnicodeToCp437(0x20AC), -1);    // euro: not in the code page
}

TEST(Cp437, Utf8EncodesEveryLength) {
  std::string out;
  AppendUtf8(out, 0x41);
  AppendUtf8(out, 0xE9);
  AppendUtf8(out, 0x2554);
  AppendUtf8(out, 0x1F600);
  AppendUtf8(out, 0xD800);  // a surrogate is not a character
  EXPECT_EQ(out, "A\u00E9\u2554\U0001F600\uFFFD");
}

}  // namespace
}  // namespace platform
