// The precomposed Latin letters as (letter, base, combining mark): composing a letter and a
// mark that follows it, and finding the base of a letter that code page 437 lacks.
#pragma once

#include <cstddef>

namespace kscrutil {

struct LatinLetter {
  char32_t letter;
  char32_t base;
  char32_t mark;
};

extern const LatinLetter kLatinLetters[];  // sorted by letter
extern const size_t kLatinLetterCount;

// The precomposed letter of base followed by mark, or 0 when there is none.
char32_t ComposeLetter(char32_t base, char32_t mark);
// The entry of a precomposed letter, or nullptr.
const LatinLetter* FindLatinLetter(char32_t letter);

inline bool IsCombiningMark(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0xFE20 && cp <= 0xFE2F);
}

}  // namespace kscrutil
