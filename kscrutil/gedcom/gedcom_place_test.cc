/*
 * Checks that GEDCOM place texts split into state, county and place fields, and that stored fields
 * join back into such texts. The split is first tested alone on many written forms, then on a text
 * too long for its fields. The last test sends stored fields through the join and the split in
 * turn, so a change to either one has to keep both in step.
 */
#include "kscrutil/gedcom/gedcom_place.h"

#include <gtest/gtest.h>

namespace kscrutil {
namespace {

TEST(GedcomPlace, SplitsUsPlacesAndKeepsOthersWithTheCountryCode) {
  struct Case {
    const char* gedcom;
    const char* state;
    const char* county;
    const char* place;
  };
  // Empty parts between commas drop out, and a lone part before the state is a county only when it
  // says so: "Suffolk County, MA" fills the county, "Boston, MA" the place. Without a state at the
  // end, the state is X and the last of several parts goes to the county.
  const Case cases[] = {
      {"Salem, Essex, Massachusetts, USA", "MA", "Essex", "Salem"},
      {"Salem, Essex County, MA, USA", "MA", "Essex", "Salem"},
      {"Boston, , Suffolk County, MA, USA", "MA", "Suffolk", "Boston"},
      {"New York City, , , NY, USA", "NY", "", "New York City"},
      {"Salem, Essex, Massachusetts", "MA", "Essex", "Salem"},
      {"New Orleans, Orleans Parish, LA", "LA", "Orleans", "New Orleans"},
      {"Suffolk County, MA", "MA", "Suffolk", ""},
      {"Boston, MA", "MA", "", "Boston"},
      {", , VA", "VA", "", ""},
      {"VA", "VA", "", ""},
      {"Oak Hill, Greenfield, Greene Co., NY, United States", "NY", "Greene",
       "Oak Hill, Greenfield"},
      {"Haworth, Yorkshire, England", "X", "England", "Haworth, Yorkshire"},
      {"County Down, Ireland", "X", "Ireland", "County Down"},
      {", , , , Ireland", "X", "Ireland", ""},
      {"Westminster Abbey", "X", "", "Westminster Abbey"},
      {"Paris,France", "X", "France", "Paris"},
      {"", "", "", ""},
      {" , , ", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gedcom);
    PlaceFields p = SplitGedcomPlace(c.gedcom);
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.county, c.county);
    EXPECT_EQ(p.place, c.place);
    EXPECT_FALSE(p.cut);
  }
}

TEST(GedcomPlace, LongTextsAreCutAtACommaOrAWord) {
  // The last part has 23 characters, so it falls back to the space after "des", leaving 14. The
  // place loses "Pays de la Loire" whole, because a comma is preferred to a space inside a part.
  PlaceFields p = SplitGedcomPlace(
      "Abbaye Notre-Dame, Villeneuve, Loire-Atlantique, Bretagne, Pays de la Loire, "
      "Republique des Francais");
  EXPECT_TRUE(p.cut);
  EXPECT_EQ(p.county, "Republique des");  // 20 characters at most, cut at a space
  EXPECT_EQ(p.place, "Abbaye Notre-Dame, Villeneuve, Loire-Atlantique, Bretagne");

  // With no comma or space to stop at, the cut falls at exactly 20 characters.
  EXPECT_EQ(CutAtBoundary("Supercalifragilisticexpialidocious", 20), "Supercalifragilistic");
  EXPECT_EQ(CutAtBoundary("Short", 20), "Short");
}

// Each stored place goes out and reads back as the same state, county and place.
TEST(GedcomPlace, StoredPlacesSurviveTheRoundTrip) {
  struct Case {
    const char* state;
    const char* county;
    const char* place;
  };
  // Some rows need more than plain joining: "Paris, France" alone would split with France as the
  // county, and "Essex County" would lose its second word.
  const Case cases[] = {
      {"MA", "Essex", "Salem"},          {"MA", "", "Salem"},
      {"MA", "Essex", ""},               {"MA", "", ""},
      {"NY", "Greene", "Oak Hill, Greenfield"},
      {"MA", "Essex County", "Salem"},   {"LA", "Orleans", "New Orleans"},
      {"LA", "Orleans Parish", "New Orleans"}, {"CA", "Danville", "Church"},
      {"X", "England", "London"},        {"X", "England", ""},
      {"X", "", "Westminster Abbey"},    {"X", "", "Paris, France"},
      {"X", "FRANCE", "Versailles, Yvelines"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const std::string out = JoinGedcomPlace(c.state, c.county, c.place);
    SCOPED_TRACE(out);
    PlaceFields p = SplitGedcomPlace(out);
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.county, c.county);
    EXPECT_EQ(p.place, c.place);
  }
  // The loop above would accept any text the two functions agree on, so these lines pin the
  // wording itself.
  EXPECT_EQ(JoinGedcomPlace("MA", "Essex", "Salem"), "Salem, Essex, MA, USA");
  // A city in the county's slot stays a city for the programs reading the file.
  EXPECT_EQ(JoinGedcomPlace("CA", "Danville", "Church"), "Church, Danville, CA, USA");
  EXPECT_EQ(JoinGedcomPlace("X", "England", "London"), "London, England");
}

}  // namespace
}  // namespace kscrutil
