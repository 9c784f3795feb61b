/*
 * Pins down the name functions with fixed examples, from splitting a stored name to its display,
 * key, cemetery form and file name, and ends with the three-byte numbers. Stored names are written
 * with visible marks and pass through N, which puts in the real separator and particle bytes. The
 * key tests compare whole keys as strings, because the order of the packed bytes has to follow the
 * order of the names.
 */
#include "kscrib/text/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kscrib {
namespace {

// Builds a stored name; '|' stands for the separator, '<' and '>' for the guillemets.
std::string N(std::string s) {
  // The separator is a zero byte, which would end a plain literal when it is turned into a string.
  // Replacing the marks afterwards keeps the given names.
  for (char& c : s) {
    if (c == '|') c = kNameSeparator;
    if (c == '<') c = kParticleOpen;
    if (c == '>') c = kParticleClose;
  }
  return s;
}

TEST(Names, Parts) {
  EXPECT_EQ(SurnamePart(N("Smith|John")), "Smith");
  EXPECT_EQ(GivenPart(N("Smith|John")), "John");
  EXPECT_EQ(SurnamePart(N("|John")), "???");
  EXPECT_EQ(GivenPart(N("Smith|")), "???");
  EXPECT_EQ(GivenPart("Smith"), "");
  EXPECT_EQ(WithoutParticle(N("<van> Berg")), "Berg");
  EXPECT_EQ(Particle(N("<van> Berg")), "  van");
  EXPECT_EQ(Particle("Berg"), "");
  EXPECT_EQ(SortingForm(N("<van> Berg|Hendrik")), N("Berg|Hendrik  van"));
}

// The width decides how many given names stay: "John Henry SMITH" takes 16 characters, so at width
// 12 the display falls back to "John SMITH" with 10. At width 8 no given name fits, and the "+"
// takes the surname's last letter although SMITH itself would fit.
TEST(Names, DisplayName) {
  struct Case {
    const char* name;
    int width;
    bool capitals, surnameFirst;
    const char* shown;
  } cases[] = {
      {"Smith|John Henry", 60, true, false, "John Henry SMITH"},
      {"Smith|John Henry", 60, false, false, "John Henry Smith"},
      {"Smith|John Henry", 60, true, true, "SMITH, John Henry"},
      // Cut inside a given name: back to the last whole word.
      {"Smith|John Henry", 12, true, false, "John SMITH"},
      // The cut falls on a blank: every whole word that fits stays.
      {"Smith|John Henry", 11, true, false, "John SMITH"},
      // No given name fits.
      {"Smith|John", 8, true, false, "SMIT+"},
      // The surname alone exceeds the width.
      {"Vanderbiltsmith|John", 8, true, false, "VANDERB+"},
      {"Smith|John Henry", 13, true, true, "SMITH, John"},
      {"Smithsonianfield|J", 6, true, true, "SMITHS"},
      // A particle keeps its case and loses its marks.
      {"<van> Berg|Hendrik", 60, true, false, "Hendrik van BERG"},
      {"<van> Berg|Hendrik", 60, true, true, "van BERG, Hendrik"},
      {"", 60, true, false, "   "},
      // The placeholders always read given names first.
      {"YET ENTERED|PERSON NOT", 60, true, true, "PERSON NOT YET ENTERED"},
      {"PERSON|DELETED", 60, true, true, "DELETED PERSON"},
      // An empty surname shows as "???", and the whole still fits the width.
      {"|Johannes Heinrich", 18, false, false, "Johannes Heinrich+"},
  };
  for (const Case& c : cases) {
    // Several rows share a name, so the message adds the width to tell them apart.
    EXPECT_EQ(DisplayName(N(c.name), c.width, c.capitals, c.surnameFirst), c.shown)
        << c.name << " width " << c.width;
  }
}

TEST(Names, NameWithNumber) {
  EXPECT_EQ(NameWithNumber(N("Smith|John"), 30, true, false, false, 0), "UNKNOWN (#0)");
  EXPECT_EQ(NameWithNumber(N("Smith|John"), 30, true, false, true, 0), "UNKNOWN");
  EXPECT_EQ(NameWithNumber(N("Smith|John"), 30, true, false, false, 12), "John SMITH (#12)");
  EXPECT_EQ(NameWithNumber(N("Smith|John"), 30, true, false, true, 12), "John SMITH");
  // The width covers the number too: " (#123)" takes 7 of the 12 characters and leaves 5 for
  // "SMIT+".
  EXPECT_EQ(NameWithNumber(N("Smith|John"), 12, true, false, false, 123), "SMIT+ (#123)");
  EXPECT_LE(NameWithNumber(N("A|" + std::string(58, 'b')), 60, true, false, false, 500).size(),
            74u);
}

TEST(Names, NameKeyOrdersBySurnameThenGivenNames) {
  EXPECT_EQ(NameKey(N("smith|John")), NameKey(N("SMITH|John")));
  EXPECT_EQ(NameKey(N("Smith|John")), NameKey(N("SMITH|John")));
  EXPECT_EQ(NameKey(N("O'Brien|Pat")), NameKey(N("O-Brien|Pat")));
  // The separator has code 0, below every letter, so Smith ends before the e of Smithe is weighed
  // and the given names play no part.
  EXPECT_LT(NameKey(N("Smith|John")), NameKey(N("Smithe|Adam")));
  EXPECT_LT(NameKey(N("Smith|John")), NameKey(N("Smith|Zachary")));
  EXPECT_EQ(NameKey(N("<van> Berg|Hendrik")), NameKey(N("Berg|Hendrik  van")));
  EXPECT_LT(NameKey(N("<van> Berg|Hendrik")), NameKey(N("Bergen|Adam")));
  // Only the first 24 characters count.
  EXPECT_EQ(NameKey(N("Abcdefghijklmnopqrstuvw|Xa")), NameKey(N("Abcdefghijklmnopqrstuvw|Xz")));
  // 24 codes of 5 bits make 120 bits, exactly 15 bytes; the other six letters are dropped.
  EXPECT_EQ(NameKey(std::string(30, 'a')).size(), 15u);
  EXPECT_EQ(NameKey("A").size(), 1u);
  // Codes are packed from the top bit down: A has code 3, which becomes 24 in the first byte, with
  // three zero bits below it.
  EXPECT_EQ(static_cast<uint8_t>(NameKey("A")[0]), 3 << 3);
}

// Codes are not unique: digits share those of the first letters, so '0' and 'A' both give 3. Equal
// keys therefore don't prove equal names.
TEST(Names, NameKeyCodes) {
  struct Case {
    int ch;
    int code;
  } cases[] = {{0, 0}, {' ', 1}, {'!', 2}, {'~' - 1, 2}, {'A', 3}, {'z', 28}, {'0', 3},
               {'9', 12}, {130, 29}, {239, 29}, {255, 31}, {200, 30}, {'~', 30}};
  for (const Case& c : cases) EXPECT_EQ(NameKeyCode(static_cast<char>(c.ch)), c.code) << c.ch;
}

TEST(Names, PrefixTestAndCemeteryKeys) {
  std::string stored = NameKey(N("Smithson|John"));
  // The character count is needed because codes don't end on byte borders. The probe "S" fills
  // five bits of its byte, while the stored key already has the start of the m code in the other
  // three.
  for (int n = 1; n <= 7; ++n) {
    std::string prefix = std::string("Smithson").substr(0, static_cast<size_t>(n));
    EXPECT_TRUE(NameKeyPrefixMatches(NameKey(prefix), n, stored)) << prefix;
  }
  EXPECT_FALSE(NameKeyPrefixMatches(NameKey("Smyth"), 5, stored));
  // The probe has 19 characters and the stored name 13, so a probe that runs past the stored name
  // must fail.
  EXPECT_FALSE(NameKeyPrefixMatches(NameKey(N("Smithson|John Henry")), 19, stored));
  // Code 31 in the top five bits makes the first byte at least 248, while a name that begins with
  // Z reaches 231 at most.
  EXPECT_TRUE(IsCemeteryKey(NameKey(std::string(1, static_cast<char>(255)) + "Oak Hill")));
  EXPECT_FALSE(IsCemeteryKey(stored));
  // Cemetery keys sort after every person.
  EXPECT_GT(NameKey(std::string(1, static_cast<char>(255)) + "A"), NameKey(N("Zzzz|Zz")));
}

TEST(Names, CemeteryAndFileNames) {
  EXPECT_EQ(CemeteryName("Oak Hill", 20), "Oak Hill Cem");
  EXPECT_EQ(CemeteryNameFull("Oak Hill"), "Oak Hill Cemetery");
  EXPECT_EQ(CemeteryName(N("<Arlington National>"), 20), "Arlington National");
  EXPECT_EQ(CemeteryNameFull(N("<Arlington National>")), "Arlington National");
  // Width 10 less 4 for " Cem" leaves 6 characters, so the name is cut to "Abcde+" and the whole
  // fills the width.
  EXPECT_EQ(CemeteryName("Abcdefghijklmnop", 10), "Abcde+ Cem");
  EXPECT_EQ(HistoryNoteFileName(17), "HISTORY\\K17.KSN");
}

TEST(Names, ThreeByteNumbers) {
  // The increment has to carry through two full bytes into the third.
  ThreeByte t = ThreeByteFrom(0x00FFFF);
  ThreeByteIncrement(t);
  EXPECT_EQ(ThreeByteValue(t), 0x010000u);
  EXPECT_EQ(t, (ThreeByte{0, 0, 1}));
  // Bit 15 has to move across the byte border into the high byte.
  t = ThreeByteFrom(0x008000);
  ThreeByteShiftLeft(t);
  EXPECT_EQ(ThreeByteValue(t), 0x010000u);
  // The largest value wraps to zero.
  t = ThreeByteFrom(0xFFFFFF);
  ThreeByteIncrement(t);
  EXPECT_TRUE(ThreeByteIsZero(t));
  EXPECT_TRUE(ThreeByteEqual(ThreeByteFrom(5), ThreeByteFrom(5)));
}

}  // namespace
}  // namespace kscrib
