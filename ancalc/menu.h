// The moving-bar menu: a framed box at row 2, column 2, 30 columns wide, one centred item per
// row, the current item in the bar colour.
#pragma once

#include <string_view>
#include <vector>

#include "ancalc/screen.h"

namespace ancalc {

struct Menu {
  std::string_view title;
  std::vector<std::string_view> items;  // at most 8
};

// Shows the menu with item `current` highlighted (0 counts as 1) and moves the bar with the
// arrows, "+", "-" and the keypad digits until Enter (returns the item, which stays current)
// or Esc (returns 0, and current becomes 0). The box is closed before it returns.
int MenuSelect(Screen& screen, const Menu& menu, int& current);

}  // namespace ancalc
