// String and number utilities over CP437 text: upper-casing with the accented letters, the
// line strings, trimming, number conversions, two-character codes and today's date string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kscrib {

// Box and rule characters of code page 437.
inline constexpr char kSingleRule = static_cast<char>(196);
inline constexpr char kDoubleRule = static_cast<char>(205);

// Month abbreviations "Jan" .. "Dec"; month 1..12 (anything else gives "???").
std::string_view MonthName(int month);
std::string MonthNameCaps(int month);

// a-z and the accented lower-case letters that code page 437 pairs with a capital.
char UpperChar(char c);
std::string UpperCase(std::string_view s);

// count copies of ch; count clamped to 0..255.
std::string Repeat(char ch, int count);
// Runs of n (0..80) blanks, single rules, double rules and underscores.
std::string Blanks(int n);
std::string SingleRules(int n);
std::string DoubleRules(int n);
std::string Underscores(int n);

// Removes leading and trailing blanks.
std::string Trim(std::string_view s);
// Keeps the letters (a-z upper-cased), drops everything else; at most 60 characters.
std::string LettersOnly(std::string_view s);

// Decimal digits; values below 0 or above 9,999,999 give "0".
std::string NumberToText(int64_t value);
// The 16-bit value of a decimal text, or 0 when it is not a number, is 32767 or is not
// positive.
int TextToNumber(std::string_view s);
// The value of a text of digits (0 when empty, not all digits, or beyond 2,147,483,647).
int64_t IntegerValue(std::string_view s);
// "#" and the number; empty for 0.
std::string NumberedTag(int value);

// High byte then low byte, and back (a short text gives 0 for the missing bytes).
std::string TwoCharCode(uint16_t value);
uint16_t FromTwoCharCode(std::string_view code);

bool StartsWith(std::string_view s, std::string_view prefix);
std::string RemoveChar(std::string_view s, char ch);
// Cuts s to width characters, the last one replaced by "+" (only when s is longer).
std::string CutToWidth(std::string_view s, int width);
// s made exactly width characters long: cut, or padded with blanks.
std::string Padded(std::string s, int width);

// "22 Dec 2026": day without leading zero, month abbreviation, four-digit year.
std::string TodayString(const platform::DateTime& now);

}  // namespace kscrib
