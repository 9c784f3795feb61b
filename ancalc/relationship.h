// Naming relationships: a cousin of an ancestor or descendant, and two descendants of one
// common ancestor numbered by generation and line ("1" the ancestor, "32" three generations
// down line B).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ancalc {

// The three result lines for the person `left` rows from you (1-5) and cousin degree `top`
// (1-5) of the cousin grid.
std::vector<std::string> CousinName(int left, int top);

// A valid common-ancestor number: value 1 or 11-92 ending in 1 or 2 (text blanks trimmed).
bool IsCommonAncestorNumber(std::string_view typed);

// The two result lines naming the first person's relationship to the second. Both must be
// valid and different numbers; they are shown as typed.
std::vector<std::string> CommonAncestorName(std::string_view first, std::string_view second);

}  // namespace ancalc
