// The Soundex code of a name, as the calculator codes surnames: the first letter in capitals
// and three digits (B F P V 1; C G J K Q S X Z 2; D T 3; L 4; M N 5; R 6). Letters side by
// side with the same digit count once; a letter without a digit (a vowel, H, W, Y) parts
// them; characters that are not letters are passed over. Zeros fill a short code.
#pragma once

#include <string>
#include <string_view>

namespace kscrib {

// Empty when the text holds no letter A-Z.
std::string SoundexCode(std::string_view name);

}  // namespace kscrib
