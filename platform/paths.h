// Directory names as the program keeps them: ending in "/" (a stored DOS name may end in a
// backslash, which is kept).
#pragma once

#include <string>

namespace platform {

// dir with a "/" at its end unless it ends in one already; an empty name is the current
// directory, "./".
inline std::string WithSlash(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

}  // namespace platform
