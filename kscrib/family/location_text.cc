/*
 * Builds one line of place, county and state that aims to fit a given width. The state code is
 * normalised first and settles the county wording; the place then gets whatever room the county
 * part leaves. The overload taking references looks up both texts in their pools and hands them to
 * the text version.
 */
#include "kscrib/family/location_text.h"

#include <algorithm>

#include "kscrib/persons/location_key.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// A negative n counts as 0. Without that the cast to size_t would give a huge count and substr
// would return the whole text.
std::string Head(std::string_view s, int n) {
  return std::string(s.substr(0, static_cast<size_t>(std::max(n, 0))));
}

// The county part: the county with its word and the state, cut with "+" to fit.
std::string CountyPart(const std::string& state, std::string_view county, int width) {
  const int c = static_cast<int>(county.size());
  if (state == "LA") {
    if (county.empty()) return "LA";
    if (c > width - 7) return Head(county, width - 8) + "+ Par LA";
    return std::string(county) + " Par LA";
  }
  if (state == kForeignState) {
    const std::string upper = UpperCase(county);
    return c > width ? Head(upper, width - 1) + "+" : upper;
  }
  if (!state.empty()) {
    if (county.empty()) return state;
    // The tail " Co NY" takes 6 characters, and 7 with the "+". "Greenfield" at width 12 is longer
    // than 6, so 5 letters stay: "Green+ Co NY", exactly 12.
    if (c > width - 6) return Head(county, width - 7) + "+ Co " + state;
    return std::string(county) + " Co " + state;
  }
  if (county.empty()) return {};
  if (c > width - 3) return Head(county, width - 4) + "+ Co";
  return std::string(county) + " Co";
}

}  // namespace

std::string LocationText(std::string_view state, std::string_view county,
                         std::string_view place, int width) {
  const std::string l = CountyPart(NormaliseStateCode(state), county, width);
  const int d = width - static_cast<int>(l.size());
  const int p = static_cast<int>(place.size());
  std::string result;
  if (place.empty()) {
    result = l;
  } else if (l.empty()) {
    result = CutToWidth(place, std::max(width, 1));
  } else if (p <= d - 2) {
    result = std::string(place) + ", " + l;
  } else if (p == d - 1) {
    result = std::string(place) + "," + l;
  } else if (d < 4) {
    result = l;
  } else {
    // Three characters go to "+, ", so d must be at least 4 to leave one letter of the place.
    // "Brooklyn Heights" before "Kings Co NY" at width 20 has d = 9 and keeps 6 letters: "Brookl+,
    // Kings Co NY".
    result = Head(place, d - 3) + "+, " + l;
  }
  if (result.size() > kMaxLocationText) result.resize(kMaxLocationText);
  return result;
}

std::string LocationText(FamilyLines& lines, std::string_view state, uint16_t county,
                         uint16_t place, int width) {
  return LocationText(state, lines.LineText(kCountyPool, county),
                      lines.LineText(kLinePool, place), width);
}

}  // namespace kscrib
