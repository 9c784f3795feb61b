// Small text helpers shared by every routine: numbers written the calculator's way, and
// line drawings kept readable in the source (UTF-8) but shown as CP437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ancalc {

// A number as the calculator joins it into a message: one leading space for a non-negative
// number, no trailing space ("No." + NumText(12) reads "No. 12").
std::string NumText(int64_t n);

// Converts UTF-8 text to CP437 bytes. Characters CP437 lacks become '?'.
std::string Cp437(std::string_view utf8);

// Parses a whole number the way the number prompts read one: blanks around it are allowed,
// an optional sign, then digits, optionally a decimal point and more digits.
struct ParsedNumber {
  bool isNumber = false;  // false: not a number at all (empty, letters, ...)
  bool whole = false;     // no fractional part (or only zeros after the point)
  bool huge = false;      // magnitude beyond what value can hold; value is then clamped
  int64_t value = 0;
};
ParsedNumber ParseNumber(std::string_view text);

// The numeric value of a text where anything that is not a number counts as 0.
int64_t ValueOrZero(std::string_view text);

// Leading and trailing blanks removed.
std::string_view Trim(std::string_view text);

}  // namespace ancalc
