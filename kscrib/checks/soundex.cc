#include "kscrib/checks/soundex.h"

namespace kscrib {

namespace {

constexpr std::string_view kDigits = " 123 12  22455 12623 1 2 2";  // A..Z

// The letter in capitals, or 0 for a character that is not a letter A-Z.
char Letter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c : 0;
}

}  // namespace

std::string SoundexCode(std::string_view name) {
  size_t i = 0;
  while (i < name.size() && Letter(name[i]) == 0) ++i;
  if (i == name.size()) return {};
  std::string code(1, Letter(name[i]));
  char previous = kDigits[Letter(name[i]) - 'A'];
  for (++i; i < name.size() && code.size() < 4; ++i) {
    const char letter = Letter(name[i]);
    if (letter == 0) continue;
    const char digit = kDigits[letter - 'A'];
    if (digit == previous) continue;
    previous = digit;
    if (digit != ' ') code += digit;
  }
  code.resize(4, '0');
  return code;
}

}  // namespace kscrib
