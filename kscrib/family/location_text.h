// The short location text of panel lines and reports: place, county and state in at most
// a given width, cut with "+" where they do not fit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kscrib/family/family_files.h"

namespace kscrib {

inline constexpr size_t kMaxLocationText = 90;

// From the texts: county (a country for state "X") and place, either possibly empty.
std::string LocationText(std::string_view state, std::string_view county,
                         std::string_view place, int width);
// From the references; one that is not an in-use record counts as empty.
std::string LocationText(FamilyLines& lines, std::string_view state, uint16_t county,
                         uint16_t place, int width);

}  // namespace kscrib
