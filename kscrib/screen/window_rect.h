// A window of the screen, columns and rows from 1.
#pragma once

namespace kscrib {

struct WindowRect {
  int left = 1, top = 1, right = 80, bottom = 25;
  bool operator==(const WindowRect&) const = default;
};
inline constexpr WindowRect kWholeScreen{1, 1, 80, 25};

}  // namespace kscrib
