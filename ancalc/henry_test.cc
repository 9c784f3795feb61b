/*
 * Checks the Henry number functions against exact result strings. A Henry number has one character
 * for each generation, with letters for the tenth child onward, and the cases build up from single
 * characters to the relationship lines of whole numbers.
 */
#include "ancalc/henry.h"

#include <gtest/gtest.h>

namespace ancalc {
namespace {

using Lines = std::vector<std::string>;

TEST(AncalcHenry, LetterValues) {
  EXPECT_EQ(HenryValue('A'), 10);
  EXPECT_EQ(HenryValue('L'), 21);
  EXPECT_EQ(HenryValue('Z'), 35);
  EXPECT_EQ(HenryValue('z'), 35);
  // A digit gives 0 here because this function values letters; HenryCharValue takes the digits.
  EXPECT_EQ(HenryValue('1'), 0);
  EXPECT_EQ(HenryCharValue('7'), 7);
}

TEST(AncalcHenry, Ordinals) {
  struct Case {
    int v;
    const char* text;
  };
  // 11 to 13 take "th", while 21 to 23 go back to "st", "nd" and "rd". 35 is the value of Z.
  const Case cases[] = {{1, " 1st"},   {2, " 2nd"},   {3, " 3rd"},   {4, " 4th"},
                        {11, " 11th"}, {12, " 12th"}, {13, " 13th"}, {21, " 21st"},
                        {22, " 22nd"}, {23, " 23rd"}, {31, " 31st"}, {35, " 35th"}};
  for (const Case& c : cases) EXPECT_EQ(HenryOrdinal(c.v), c.text);
}

TEST(AncalcHenry, NumbersAreCheckedAndCapitalised) {
  EXPECT_EQ(NormalizeHenryNumber("12a"), "12A");
  EXPECT_EQ(NormalizeHenryNumber("11"), "11");
  EXPECT_EQ(NormalizeHenryNumber("123456789ABC"), "123456789ABC");
  // Thirteen characters are one too many, since twelve pass above.
  for (const char* bad : {"", "1", "1203", "1234567890123", "123456789ABCD", "1 2", "12-3", "12.",
                          "\x82\x31"}) {
    EXPECT_EQ(NormalizeHenryNumber(bad), "") << bad;
  }
}

TEST(AncalcHenry, RelationshipLines) {
  EXPECT_EQ(HenryLines("12A3"),
            (Lines{"No. 1 is the progenitor", "No. 12 is 1's 2nd child",
                   "No. 12A is 12's 10th child and 1's grandchild",
                   "No. 12A3 is 12A's 3rd child and 1's great grandchild"}));
  // Eleven characters give eleven lines. Index k is k generations below No. 1, so index 10 is the
  // 8th great grandchild.
  const Lines deep = HenryLines("1L11111111C");
  ASSERT_EQ(deep.size(), 11u);
  EXPECT_EQ(deep[1], "No. 1L is 1's 21st child");
  EXPECT_EQ(deep[4], "No. 1L111 is 1L11's 1st child and 1's 2nd great grandchild");
  EXPECT_EQ(deep[5], "No. 1L1111 is 1L111's 1st child and 1's 3rd great grandchild");
  EXPECT_EQ(deep[6], "No. 1L11111 is 1L1111's 1st child and 1's 4th great grandchild");
  EXPECT_EQ(deep[10], "No. 1L11111111C is 1L11111111's 12th child and 1's 8th great grandchild");
}

}  // namespace
}  // namespace ancalc
