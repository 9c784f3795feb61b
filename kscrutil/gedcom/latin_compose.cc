/*
 * Looks up letters both ways: a base and a mark to the composed letter, and a letter to its table
 * entry. Both are binary searches, so kLatinLetters must stand in ascending order of letter, while
 * the search by pair uses its own sorted copy.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "kscrutil/gedcom/latin_letters.h"

namespace kscrutil {

namespace {

struct ByPair {
  std::vector<LatinLetter> entries;
  ByPair() : entries(kLatinLetters, kLatinLetters + kLatinLetterCount) {
    std::sort(entries.begin(), entries.end(), [](const LatinLetter& a, const LatinLetter& b) {
      return std::pair(a.base, a.mark) < std::pair(b.base, b.mark);
    });
  }
};

}  // namespace

char32_t ComposeLetter(char32_t base, char32_t mark) {
  // Copied and sorted once, on the first call. The function gives 0 when no entry has the pair.
  static const ByPair table;
  auto it = std::lower_bound(table.entries.begin(), table.entries.end(), std::pair(base, mark),
                             [](const LatinLetter& e, const std::pair<char32_t, char32_t>& key) {
                               return std::pair(e.base, e.mark) < key;
                             });
  if (it != table.entries.end() && it->base == base && it->mark == mark) return it->letter;
  return 0;
}

const LatinLetter* FindLatinLetter(char32_t letter) {
  const LatinLetter* end = kLatinLetters + kLatinLetterCount;
  const LatinLetter* it = std::lower_bound(
      kLatinLetters, end, letter, [](const LatinLetter& e, char32_t key) { return e.letter < key; });
  return it != end && it->letter == letter ? it : nullptr;
}

}  // namespace kscrutil
