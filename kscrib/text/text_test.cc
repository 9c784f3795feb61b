/*
 * Checks the text helpers mostly at their edges: the values just inside and outside each limit,
 * empty or malformed input, and text that must come back unchanged. Code page characters are given
 * by number through Cp, so the expected bytes don't depend on the encoding of the source.
 */
#include "kscrib/text/text.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

std::string Cp(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST(Text, UpperCaseTurnsAccentedLettersIntoTheirCapitals) {
  EXPECT_EQ(UpperCase("abc xyz 09!"), "ABC XYZ 09!");
  EXPECT_EQ(UpperCase(Cp({129, 130, 132, 134, 135, 145, 148, 164})),
            Cp({154, 144, 142, 143, 128, 146, 153, 165}));
  // Letters without a capital in the code page stay.
  EXPECT_EQ(UpperCase(Cp({160, 225})), Cp({160, 225}));
}

// Zero stands for every refused text, so the table sets 32766, the largest value accepted, beside
// 32767, which is refused.
TEST(Text, NumbersAndTexts) {
  EXPECT_EQ(NumberToText(9999999), "9999999");
  EXPECT_EQ(NumberToText(10000000), "0");
  EXPECT_EQ(NumberToText(-1), "0");
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"12", 12}, {" 42 ", 42}, {"", 0}, {"abc", 0}, {"12a", 0}, {"0", 0},
               {"-5", 0},  {"32767", 0}, {"32766", 32766}, {"99999", 0}};
  for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
  EXPECT_EQ(IntegerValue("007"), 7);
  EXPECT_EQ(IntegerValue("1\"2"), 0);
  // Twenty nines would overflow 64 bits if the limit were tested after the last digit instead of
  // during the loop.
  EXPECT_EQ(IntegerValue("99999999999999999999"), 0);
  EXPECT_EQ(NumberedTag(0), "");
  EXPECT_EQ(NumberedTag(123), "#123");
  EXPECT_EQ(FromTwoCharCode(TwoCharCode(0x1234)), 0x1234);
  // The round trip above would also pass with the two bytes swapped; this fixes the high byte
  // first.
  EXPECT_EQ(TwoCharCode(0x0102), Cp({1, 2}));
}

TEST(Text, StringsTrimAndCut) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(LettersOnly("O'Brien-2x"), "OBRIENX");
  EXPECT_EQ(Repeat('x', 300).size(), 255u);
  EXPECT_EQ(Repeat('x', -3), "");
  EXPECT_EQ(DoubleRules(3), Cp({205, 205, 205}));
  EXPECT_EQ(Blanks(100).size(), 80u);
  EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
  EXPECT_EQ(CutToWidth("abcdef", 4), "abc+");
  EXPECT_EQ(CutToWidth("abc", 4), "abc");
}

// The two dates cover a one-digit day without a leading zero and the full 11 characters.
TEST(Text, TodayString) {
  platform::DateTime d;
  d.year = 1946;
  d.month = 7;
  d.day = 8;
  EXPECT_EQ(TodayString(d), "8 Jul 1946");
  d.day = 22;
  d.month = 12;
  EXPECT_EQ(TodayString(d), "22 Dec 1946");
  EXPECT_EQ(MonthNameCaps(7), "JUL");
}

}  // namespace
}  // namespace kscrib
