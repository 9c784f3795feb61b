/*
 * Checks the text overload of LocationText with a table of inputs and exact results, then with one
 * overlong place. The overload that reads the line pools is not exercised here.
 */
#include "kscrib/family/location_text.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

// The cases sit on both sides of each cutting limit, so a change by one character in a width test
// shows up. With "Kings Co NY" (11) at width 20, "Brook" gets ", ", "Brooklyn" gets only "," and
// "Brooklyn Heights" is cut.
TEST(LocationText, CountyWordsCutsAndSeparators) {
  struct Case {
    const char *state, *county, *place;
    int width;
    const char* want;
  } cases[] = {
      {"NY", "Greenfield", "Oak Hill", 38, "Oak Hill, Greenfield Co NY"},
      {"ny", "", "Oak Hill", 38, "Oak Hill, NY"},
      {"LA", "Orleans", "", 38, "Orleans Par LA"},
      {"LA", "", "", 38, "LA"},
      {"LA", "Saint Tammany Long", "", 20, "Saint Tamman+ Par LA"},
      {"xx", "Netherlands", "", 38, "NETHERLANDS"},
      {"X", "United Kingdom of Great Britain", "", 20, "UNITED KINGDOM OF G+"},
      {"", "Greene", "", 38, "Greene Co"},
      {"", "Greenfield", "", 10, "Greenf+ Co"},
      {"", "", "", 38, ""},
      {"NY", "Greenfield", "", 12, "Green+ Co NY"},
      // The place cut to fit, with its own marks.
      {"", "", "A very long place name indeed", 10, "A very lo+"},
      {"NY", "Kings", "Brooklyn Heights", 20, "Brookl+, Kings Co NY"},
      {"NY", "Kings", "Brooklyn", 20, "Brooklyn,Kings Co NY"},  // d - 1 characters
      {"NY", "Kings", "Brook", 20, "Brook, Kings Co NY"},
      {"NY", "Kingsbridge", "Brooklyn", 20, "Kingsbridge Co NY"},  // d < 4: place left out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocationText(c.state, c.county, c.place, c.width), c.want)
        << c.state << "/" << c.county << "/" << c.place << "/" << c.width;
  }
  // The length limit holds even when the caller's width is larger: 120 characters at width 200
  // come back as at most 90.
  EXPECT_LE(LocationText("", "", std::string(120, 'a'), 200).size(), kMaxLocationText);
}

}  // namespace
}  // namespace kscrib
