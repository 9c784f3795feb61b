#include "kscrutil/gedcom/gedcom_place.h"

#include <cctype>
#include <vector>

#include "kscrutil/gedcom/ascii_text.h"

namespace kscrutil {

namespace {

std::string Trimmed(std::string_view s) { return std::string(TrimSpaces(s)); }

struct UsState {
  const char* code;
  const char* name;
};

constexpr UsState kUsStates[] = {
    {"AL", "ALABAMA"},        {"AK", "ALASKA"},         {"AZ", "ARIZONA"},
    {"AR", "ARKANSAS"},       {"CA", "CALIFORNIA"},     {"CO", "COLORADO"},
    {"CT", "CONNECTICUT"},    {"DE", "DELAWARE"},       {"DC", "DISTRICT OF COLUMBIA"},
    {"FL", "FLORIDA"},        {"GA", "GEORGIA"},        {"HI", "HAWAII"},
    {"ID", "IDAHO"},          {"IL", "ILLINOIS"},       {"IN", "INDIANA"},
    {"IA", "IOWA"},           {"KS", "KANSAS"},         {"KY", "KENTUCKY"},
    {"LA", "LOUISIANA"},      {"ME", "MAINE"},          {"MD", "MARYLAND"},
    {"MA", "MASSACHUSETTS"},  {"MI", "MICHIGAN"},       {"MN", "MINNESOTA"},
    {"MS", "MISSISSIPPI"},    {"MO", "MISSOURI"},       {"MT", "MONTANA"},
    {"NE", "NEBRASKA"},       {"NV", "NEVADA"},         {"NH", "NEW HAMPSHIRE"},
    {"NJ", "NEW JERSEY"},     {"NM", "NEW MEXICO"},     {"NY", "NEW YORK"},
    {"NC", "NORTH CAROLINA"}, {"ND", "NORTH DAKOTA"},   {"OH", "OHIO"},
    {"OK", "OKLAHOMA"},       {"OR", "OREGON"},         {"PA", "PENNSYLVANIA"},
    {"RI", "RHODE ISLAND"},   {"SC", "SOUTH CAROLINA"}, {"SD", "SOUTH DAKOTA"},
    {"TN", "TENNESSEE"},      {"TX", "TEXAS"},          {"UT", "UTAH"},
    {"VT", "VERMONT"},        {"VA", "VIRGINIA"},       {"WA", "WASHINGTON"},
    {"WV", "WEST VIRGINIA"},  {"WI", "WISCONSIN"},      {"WY", "WYOMING"},
    {"PR", "PUERTO RICO"},    {"GU", "GUAM"},           {"VI", "VIRGIN ISLANDS"},
    {"AS", "AMERICAN SAMOA"},
};

// Empty slots are kept, because SplitGedcomPlace finds the county by its position: "Salem, , MA"
// gives three parts with an empty one in the middle. An empty text gives one empty part, so
// parts[n - 1] is valid for the caller.
std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  size_t p = 0;
  while (true) {
    size_t comma = text.find(',', p);
    parts.push_back(Trimmed(text.substr(p, comma == std::string_view::npos ? text.npos : comma - p)));
    if (comma == std::string_view::npos) break;
    p = comma + 1;
  }
  return parts;
}

bool IsUsa(const std::string& part) {
  const std::string u = AsciiUpper(part);
  return u == "USA" || u == "U.S.A." || u == "US" || u == "U.S." || u == "UNITED STATES" ||
         u == "UNITED STATES OF AMERICA";
}

// The county without its " County" (or " Co", " Co.", " Parish").
std::string CountyName(const std::string& part) {
  // Only one suffix comes off, so "Essex County County" gives "Essex County"; the round trip of a
  // county stored with its suffix relies on that. The part must be longer than the suffix, so the
  // name left over is not empty.
  for (std::string_view suffix : {" COUNTY", " CO.", " CO", " PARISH"}) {
    if (part.size() > suffix.size() &&
        AsciiUpper(part.substr(part.size() - suffix.size())) == suffix) {
      return Trimmed(part.substr(0, part.size() - suffix.size()));
    }
  }
  return part;
}

bool HasCountySuffix(const std::string& part) { return CountyName(part) != part; }

std::string JoinNonEmpty(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (parts[i].empty()) continue;
    if (!out.empty()) out += ", ";
    out += parts[i];
  }
  return out;
}

std::string Fit(std::string text, size_t max, bool* cut) {
  if (text.size() <= max) return text;
  *cut = true;
  return CutAtBoundary(text, max);
}

}  // namespace

std::string UsStateCode(std::string_view name) {
  const std::string u = AsciiUpper(Trimmed(name));
  for (const UsState& s : kUsStates)
    if (u == s.code || u == s.name) return s.code;
  return {};
}

std::string CutAtBoundary(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // Commas are tried over the whole range before spaces, so an earlier comma wins over a later
  // space. text[max] exists because text is longer than max, and a boundary there leaves exactly
  // max characters.
  for (char boundary : {',', ' '}) {
    // The last boundary at or before max that leaves a part in front of it.
    for (size_t i = max; i > 0; --i) {
      if (text[i] != boundary) continue;
      std::string head = Trimmed(text.substr(0, i));
      while (!head.empty() && head.back() == ',') head = Trimmed(head.substr(0, head.size() - 1));
      if (!head.empty()) return head;
    }
  }
  return std::string(text.substr(0, max));
}

PlaceFields SplitGedcomPlace(std::string_view text) {
  PlaceFields out;
  std::vector<std::string> parts = Parts(text);
  if (JoinNonEmpty(parts, 0, parts.size()).empty()) return out;

  size_t n = parts.size();
  const bool usa = IsUsa(parts[n - 1]);
  // One past the state's slot. It is 0 when USA stands alone; that text then takes the other
  // branch and is stored as a place under X.
  size_t stateAt = usa ? n - 1 : n;
  // The state is the last non-empty part before USA (the slots after it may be empty).
  while (stateAt > 0 && parts[stateAt - 1].empty() && usa) --stateAt;
  std::string code = stateAt > 0 ? UsStateCode(parts[stateAt - 1]) : std::string();
  if (!code.empty()) {
    out.state = code;
    const size_t before = stateAt - 1;  // parts[0, before) lie before the state
    // With two or more slots before the state the last one is the county even when it is empty:
    // "New York City, , , NY, USA" has before = 3, the empty parts[2] as county and New York City
    // as place.
    if (before >= 2) {
      out.county = CountyName(parts[before - 1]);
      out.place = JoinNonEmpty(parts, 0, before - 1);
    } else if (before == 1) {
      // A single part before the state could be either, so only a suffix makes it the county:
      // "Suffolk County, MA" against "Boston, MA".
      if (HasCountySuffix(parts[0])) out.county = CountyName(parts[0]);
      else out.place = parts[0];
    }
  } else {
    out.state = "X";
    if (n >= 2) {
      out.county = parts[n - 1];
      out.place = JoinNonEmpty(parts, 0, n - 1);
    } else {
      out.place = parts[0];
    }
  }
  out.county = Fit(out.county, kMaxCountyText, &out.cut);
  out.place = Fit(out.place, kMaxPlaceText, &out.cut);
  return out;
}

std::string JoinGedcomPlace(std::string_view stateIn, std::string_view countyIn,
                            std::string_view placeIn) {
  const std::string state = AsciiUpper(Trimmed(stateIn));
  const std::string county = Trimmed(countyIn), place = Trimmed(placeIn);
  if (state.empty()) {
    // No state: the parts alone (they read back with the state code X).
    if (county.empty()) return place;
    return place.empty() ? county : place + ", " + county;
  }
  if (state == "X" || state == "XX") {
    if (county.empty()) {
      // A trailing empty country keeps the commas of the place inside the place.
      return place.find(',') == std::string::npos ? place : place + ", ";
    }
    return place + ", " + county;
  }
  std::string out;
  if (!place.empty() || !county.empty()) {
    out = place + ", ";
    // The county by its name alone, as GEDCOM's city, county, state, country has it (a
    // " County" added would make the city of "Church, Danville, CA, USA" a county); one
    // whose name ends in such a word gets one more, taken off again on import.
    if (!county.empty())
      out += county + (HasCountySuffix(county) ? (state == "LA" ? " Parish" : " County") : "");
    out += ", ";
  }
  out += state;
  if (!UsStateCode(state).empty()) out += ", USA";
  return out;
}

}  // namespace kscrutil
