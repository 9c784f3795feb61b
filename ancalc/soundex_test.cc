/*
 * Checks the codes of sample names, names with nothing to code, and the prefix hint.
 */
#include "ancalc/soundex.h"

#include <gtest/gtest.h>

namespace ancalc {
namespace {

TEST(AncalcSoundex, CodesAsTheLetterTableGivesThem) {
  struct Case {
    const char* name;
    const char* code;
    const char* cleaned;
  };
  // Tymczak traced: M gives 5, C gives 2, Z repeats the 2 and is skipped, A resets the entry, K
  // gives 2 again, so T522. The third column is the name as typed from its first letter on.
  const Case cases[] = {
      {"ASHCRAFT", "A226", "ASHCRAFT"},  // H does not join the two 2s here
      {"TATE", "T300", "TATE"},
      {"JOHNSON", "J525", "JOHNSON"},
      {"LEE", "L000", "LEE"},
      {"PFISTER", "P236", "PFISTER"},  // F shares P's digit and is skipped
      {"  o'brien", "O165", "o'brien"},
      {"Lewis", "L200", "Lewis"},
      {"Smith", "S530", "Smith"},
      {"Tymczak", "T522", "Tymczak"},
      {"Gutierrez", "G362", "Gutierrez"},
      {"Jackson", "J250", "Jackson"},
      {"Washington", "W252", "Washington"},
      {"A", "A000", "A"},
      {"Bb", "B000", "Bb"},
      {"123 van Dyke", "V532", "van Dyke"},  // the blank between is skipped
      {"Mc-Donald", "M235", "Mc-Donald"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundexResult r = SoundexCode(c.name);
    EXPECT_TRUE(r.hasLetter);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.name, c.cleaned);
  }
}

TEST(AncalcSoundex, NameWithoutLettersHasNoCode) {
  // Bytes above 127 do not count as letters, so the last name has none.
  for (const char* name : {"", "   ", "1234", "'-.", "\x82\x90"}) {
    EXPECT_FALSE(SoundexCode(name).hasLetter) << name;
  }
  // A run of one letter adds no digits, however long it is.
  EXPECT_EQ(SoundexCode(std::string(80, 'x')).code, "X000");
}

TEST(AncalcSoundex, PrefixHint) {
  // The test is on leading letters alone, so Lewis and Vance match as well.
  for (const char* name : {"Lewis", "LeBlanc", "DIAZ", "de la Cruz", "Van Buren", "von Trapp",
                           "Desmond", "DEVINE", "Vance"}) {
    EXPECT_TRUE(HasSoundexPrefix(name)) << name;
  }
  // Capitals must match a listed spelling, and "L" is shorter than any prefix.
  for (const char* name : {"Smith", "lEwis", "Dorn", "L", "vAN", "dE"}) {
    EXPECT_FALSE(HasSoundexPrefix(name)) << name;
  }
}

}  // namespace
}  // namespace ancalc
