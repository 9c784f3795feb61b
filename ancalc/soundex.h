// The calculator's Soundex code: a capital letter and three digits from the letter table
// " 123 12  22455 12623 1 2 2". A letter whose table entry equals the entry of the letter seen
// before it is not coded; vowels and H, W, Y reset that entry, so they separate equal digits
// (ASHCRAFT A226, TATE T300).
#pragma once

#include <string>
#include <string_view>

namespace ancalc {

struct SoundexResult {
  bool hasLetter = false;  // false: the name holds no letter A-Z at all
  std::string code;        // e.g. "J525"
  std::string name;        // the name from its first letter on, as typed
};

SoundexResult SoundexCode(std::string_view name);

// True when the name starts with a prefix that is often dropped (Le, De, Di, Van, Von, Des).
bool HasSoundexPrefix(std::string_view name);

}  // namespace ancalc
