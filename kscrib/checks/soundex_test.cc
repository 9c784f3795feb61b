/*
 * Runs SoundexCode over a table of names covering letter case, repeated digits, short codes,
 * leading characters that are not letters, and text without a letter.
 */
#include "kscrib/checks/soundex.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

TEST(SoundexTest, CodesAsTheCalculator) {
  const struct {
    const char* name;
    const char* code;
  } kCases[] = {
      {"JOHNSON", "J525"},
      {"johnson", "J525"},
      {"Robert", "R163"},
      {"Rupert", "R163"},
      {"Lee", "L000"},
      {"Pfister", "P236"},
      {"Tymczak", "T522"},
      {"  o'Hara", "O600"},
      {"Jon", "J500"},
      {"John", "J500"},
      {"", ""},
      {"12 ,", ""},
  };
  // The name in the message tells which case failed.
  for (const auto& c : kCases) EXPECT_EQ(SoundexCode(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace kscrib
