/*
 * Pins down the stored form, the label and the byte layout of event places, including the inputs
 * that give an empty key.
 */
#include "kscrib/persons/location_key.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

TEST(LocationKeyTest, StateCodesAndLabels) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* label;
    bool stateShown;
  } cases[] = {
      {"ny", "NY", "State :   County :", true},
      {"xx", "X", "         Country :", false},
      {"x", "X", "         Country :", false},
      {"La", "LA", "State :   Parish :", true},
      {"", "", "State :   County :", true},
      {"nyc", "NY", "State :   County :", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseStateCode(c.typed), c.stored) << c.typed;
    EXPECT_EQ(StateLabelText(c.typed), c.label) << c.typed;
    EXPECT_EQ(StateLabelText(c.typed).size(), 18u);
    EXPECT_EQ(StateShownAfterLabel(c.typed), c.stateShown) << c.typed;
  }
}

TEST(LocationKeyTest, KeysAndEmptyLocations) {
  // The explicit length is needed because a plain C string would end at its first zero byte.
  // 0x0102 shows that the high byte comes first.
  EXPECT_EQ(LocationKey("NY", 0x0102), std::string("NY\x01\x02", 4));
  EXPECT_EQ(LocationKey("X", 3), std::string("X\0\0\x03", 4));
  EXPECT_EQ(LocationKey("NY", 0), std::string("NY\0\0", 4));
  EXPECT_EQ(LocationKey("", 5), std::string("\0\0\0\x05", 4));
  EXPECT_EQ(LocationKey("", 0), "");
  EXPECT_EQ(LocationKey("X", 0), "");
  // Normalising comes before the empty test: xx turns into X, which without a country has no key.
  EXPECT_EQ(LocationKey("xx", 0), "");
}

}  // namespace
}  // namespace kscrib
