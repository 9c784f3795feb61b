// Small ASCII helpers of the GEDCOM code: keywords, tags and place parts are compared
// upper-cased and without the spaces around them.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace kscrutil {

inline std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// s without the spaces and tabs at either end.
inline std::string_view TrimSpaces(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace kscrutil
