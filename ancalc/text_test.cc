/*
 * Checks the number and text helpers against literal results: the leading space a number gets when
 * joined into a message, which texts count as numbers, and the CP437 bytes of line drawings.
 */
#include "ancalc/text.h"

#include <gtest/gtest.h>

namespace ancalc {
namespace {

TEST(AncalcText, NumTextNonNegativeNumbersGetOneLeadingSpace) {
  EXPECT_EQ("No." + NumText(12), "No. 12");
  EXPECT_EQ(NumText(0), " 0");
  EXPECT_EQ(NumText(-3), "-3");
}

TEST(AncalcText, ParseNumberReadsWholeNumbersAndRefusesText) {
  struct Case {
    const char* text;
    bool isNumber, whole, huge;
    int64_t value;
  };
  // The last case exceeds the largest value kept, so it reads as 10^15 with huge set; 1900.5 keeps
  // 1900 but is not whole.
  const Case cases[] = {
      {"12", true, true, false, 12},        {"  7 ", true, true, false, 7},
      {"-4", true, true, false, -4},        {"+9", true, true, false, 9},
      {"1900.0", true, true, false, 1900},  {"1900.5", true, false, false, 1900},
      {"", false, false, false, 0},         {"abc", false, false, false, 0},
      {"12a", false, false, false, 0},      {"1 2", false, false, false, 0},
      {".", false, false, false, 0},        {"-", false, false, false, 0},
      {"99999999999999999999999999", true, true, true, 1'000'000'000'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedNumber n = ParseNumber(c.text);
    EXPECT_EQ(n.isNumber, c.isNumber);
    if (!c.isNumber) continue;
    EXPECT_EQ(n.whole, c.whole);
    EXPECT_EQ(n.huge, c.huge);
    EXPECT_EQ(n.value, c.value);
  }
  EXPECT_EQ(ValueOrZero("x3"), 0);
  EXPECT_EQ(ValueOrZero(" 3"), 3);
}

TEST(AncalcText, Cp437LineCharactersBecomeSingleBytes) {
  // Eight characters of three UTF-8 bytes each shrink from 24 bytes to 8.
  EXPECT_EQ(Cp437("┌─┐│└┘═█"), "\xDA\xC4\xBF\xB3\xC0\xD9\xCD\xDB");
  EXPECT_EQ(Cp437("plain"), "plain");
}

}  // namespace
}  // namespace ancalc
