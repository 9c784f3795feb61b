// Text between the UTF-8 of a GEDCOM file and the code page 437 bytes the database stores.
// A character that code page 437 lacks is transliterated: a letter with a mark the code
// page does not have loses the mark (ő → o, ǎ → a), a few letters and signs are spelled
// out (ł → l, œ → oe, “ → ", € → EUR), anything else becomes "?". Each change is reported so
// that the caller can log it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kscrutil {

struct TextChange {
  char32_t from = 0;  // the character (or combining mark) in the file
  std::string to;     // what was stored instead, in code page 437 (may be empty)
};

// UTF-8 to code page 437. A letter followed by combining marks is composed first. changes,
// when given, gets one entry per character changed, in text order.
std::string Utf8ToCp437(std::string_view utf8, std::vector<TextChange>* changes);

// Code page 437 to UTF-8, for export (every byte has its glyph; NUL becomes a space).
std::string Cp437ToUtf8(std::string_view cp437);

// "U+0142 ł → l", for the import log.
std::string DescribeChange(const TextChange& change);

}  // namespace kscrutil
