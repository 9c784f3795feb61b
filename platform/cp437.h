// Code page 437 and Unicode: the glyph of every byte (the control codes 01-1F and 7F show
// the IBM PC graphics), UTF-8 output of a screen cell, and the reverse map for typed text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character shown for each CP437 byte (0x00 shows as a space, 0xFF is NBSP).
extern const char32_t kCp437ToUnicode[256];

// Appends the UTF-8 form of a Unicode scalar value (invalid values append U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// Appends the UTF-8 form of the glyph of one screen cell.
void AppendCellUtf8(std::string& out, uint8_t ch);

// Appends CP437 text as UTF-8: the bytes 0x80-0xFF as their characters (box and rule
// characters as their Unicode shapes), the bytes below 0x80 as they are, so that line ends,
// form feeds and tabs stay what they were.
void AppendTextUtf8(std::string& out, std::string_view cp437);

// The CP437 byte a typed Unicode character stands for, or -1 when there is none. Covers
// 0x20-0x7E and 0x80-0xFF and the aliases beta->E1, micro->E6, Ohm sign->EA, n-ary sum->E4,
// element-of->EE, NBSP->FF. The glyphs of the control codes are not mapped back: those bytes
// are keys, not text.
int UnicodeToCp437(char32_t cp);

}  // namespace platform
