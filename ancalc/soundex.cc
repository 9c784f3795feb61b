/*
 * Turns a name into its Soundex code in one pass over its letters, and checks names for a
 * droppable prefix. Characters other than A-Z and a-z are skipped without any effect on the code.
 */
#include "ancalc/soundex.h"

#include <array>

namespace ancalc {

namespace {

//                                  ABCDEFGHIJKLMNOPQRSTUVWXYZ
constexpr std::string_view kTable = " 123 12  22455 12623 1 2 2";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

SoundexResult SoundexCode(std::string_view name) {
  SoundexResult r;
  while (!name.empty() && !IsLetter(name.front())) name.remove_prefix(1);
  if (name.empty()) return r;
  r.hasLetter = true;
  r.name = std::string(name);
  r.code = std::string(1, Upper(name.front()));

  int counter = 1;
  char previous = '\0';  // matches no table entry before the first letter
  bool first = true;
  for (char c : name) {
    if (!IsLetter(c)) continue;
    // MC-DONALD shows the order of the tests: a blank entry is still stored in previous before it
    // is skipped, which is how a vowel parts two equal digits.
    const char k = kTable[static_cast<size_t>(Upper(c) - 'A')];
    if (k == previous) continue;
    previous = k;
    // The first letter's entry is remembered but not coded, so the F of PFISTER, equal to P, is
    // dropped.
    if (first) {
      first = false;
      continue;
    }
    if (k == ' ') continue;
    // Counts the letter as well, so a fourth digit stops the loop.
    if (++counter > 4) break;
    r.code += k;
  }
  // Pads generously, then cuts: "S53" becomes "S53000" and then "S530".
  if (counter < 4) r.code += "000";
  r.code.resize(4);
  return r;
}

bool HasSoundexPrefix(std::string_view name) {
  static constexpr std::array<std::string_view, 18> kPrefixes = {
      "LE", "le", "Le", "DI", "di", "Di", "DE", "de", "De",
      "VON", "von", "Von", "VAN", "van", "Van", "DES", "des", "Des"};
  for (std::string_view p : kPrefixes) {
    if (name.substr(0, p.size()) == p) return true;
  }
  return false;
}

}  // namespace ancalc
