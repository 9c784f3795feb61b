// Modified Henry numbers: one character per generation, the progenitor's own number first,
// then each child's birth order, "1"-"9" and A-Z for the 10th to 35th child.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ancalc {

inline constexpr size_t kMinHenryLength = 2, kMaxHenryLength = 12;

// 10 for A up to 35 for Z (lower case counts as capital); 0 for anything else.
int HenryValue(char letter);

// The number a character stands for: a digit's value or HenryValue; 0 if neither.
int HenryCharValue(char c);

// The typed number with lower-case letters made capitals; empty when it is refused (length
// outside 2-12, a "0", or a character that is neither digit nor letter).
std::string NormalizeHenryNumber(std::string_view typed);

// " 1st", " 2nd", " 12th", " 21st".
std::string HenryOrdinal(int v);

// The lines of the Henry relationship window for a normalised number.
std::vector<std::string> HenryLines(std::string_view number);

}  // namespace ancalc
