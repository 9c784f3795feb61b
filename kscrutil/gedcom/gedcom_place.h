// GEDCOM places (jurisdictions from the smallest to the largest, split at commas) and the
// stored place: a state code, a county (for the state code "X", the country) and a place.
//
//   "Salem, Essex County, MA, USA"     state MA, county Essex, place Salem
//   "Boston, , Suffolk County, MA"     state MA, county Suffolk, place Boston
//   "Salem, Essex, Massachusetts"      state MA, county Essex, place Salem
//   "Haworth, Yorkshire, England"      state X, country England, place Haworth, Yorkshire
//   "Westminster Abbey"                state X, place Westminster Abbey
//
// A US place is one whose last part (after an optional USA) is a state's code or name; the
// part before the state is the county (" County", " Co", " Co." or " Parish" taken off) and
// the parts before that are the place. Any other place keeps its text with the state code
// "X": its last part is the country, the rest the place. Empty parts are dropped from the
// place. A text longer than its field (20 for the county, 60 for the place) is cut at a
// comma or a word boundary, and the caller is told so that it can keep the whole text.
// Export writes the parts back so that they read back the same, the county by its name
// alone ("Salem, Essex, MA, USA").
#pragma once

#include <string>
#include <string_view>

namespace kscrutil {

inline constexpr size_t kMaxCountyText = 20;
inline constexpr size_t kMaxPlaceText = 60;

struct PlaceFields {
  std::string state;   // "MA", "X", or empty when the text is empty
  std::string county;  // at most 20 characters
  std::string place;   // at most 60 characters
  bool cut = false;    // the county or the place was cut to fit
};

// text: a PLAC value in code page 437.
PlaceFields SplitGedcomPlace(std::string_view text);

// The PLAC value of a stored place (code page 437); empty when all three are empty.
std::string JoinGedcomPlace(std::string_view state, std::string_view county,
                            std::string_view place);

// The two-letter code of a US state or territory named by its code or name, any case, or
// empty.
std::string UsStateCode(std::string_view name);

// text cut to at most max characters: at the last comma that leaves a part, else at the
// last space, else hard.
std::string CutAtBoundary(std::string_view text, size_t max);

}  // namespace kscrutil
