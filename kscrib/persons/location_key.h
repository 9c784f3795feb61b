// State codes and location keys of event places.
//
// A state code is up to 2 characters, stored upper-cased; "XX" is stored as "X", which means
// the county field holds a country. The location key (4 bytes) is the state padded with
// character 0 to 2 bytes followed by the 2-character key of the county reference; it is empty
// when there is neither state nor county, or for "X" without a country.
#pragma once

#include <string>
#include <string_view>

namespace kscrib {

// Event bits of Location.IX# entries.
namespace location_bit {
inline constexpr int kBirth = 1, kDeath = 2, kWill = 4, kBurial = 8, kChristening = 16,
                     kOrigin = 32, kDestination = 64, kMarriage = 128;
}

inline constexpr char kForeignState[] = "X";

// Upper-cased, cut to 2 characters, "XX" becoming "X".
std::string NormaliseStateCode(std::string_view state);

// The 18-character label drawn before the state: "         Country :" for "X",
// "State :   Parish :" for "LA", "State :   County :" otherwise.
std::string StateLabelText(std::string_view state);
// True when the state itself is shown after the label (not for "X", whose label covers it).
bool StateShownAfterLabel(std::string_view state);

std::string LocationKey(std::string_view state, int countyReference);

}  // namespace kscrib
