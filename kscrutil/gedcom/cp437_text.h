// Text between the UTF-8 of a GEDCOM file and the code page 437 bytes the database stores,
// through ICU (normalization and the "Any-Latin; Latin-ASCII" transliterator). A word in a
// script other than the Latin one is spelled in Latin letters as a whole (Зыков → Zykov,
// Greek too, although the code page holds a few Greek letters). In Latin words and outside
// words every character the code page holds stays (é, ü, ñ, Å); a letter it lacks keeps as
// many of its marks as the code page has (ế → ê, ő → o), else ICU spells it (ł → l, œ → oe,
// “ → ", € → EUR); what nothing spells becomes "?". Each change is reported so that the
// caller can log it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kscrutil {

struct TextChange {
  char32_t from = 0;  // the character (or combining mark) in the file; a word's first
  std::string to;     // what was stored instead, in code page 437 (may be empty)
  std::string word;   // a word changed as a whole (UTF-8), else empty
};

// UTF-8 to code page 437. A letter followed by combining marks is composed first. changes,
// when given, gets one entry per character changed, in text order.
std::string Utf8ToCp437(std::string_view utf8, std::vector<TextChange>* changes);

// Code page 437 to UTF-8, for export (every byte has its glyph; NUL becomes a space).
std::string Cp437ToUtf8(std::string_view cp437);

// "U+0142 ł -> l", "U+0417 Зыков -> Zykov", for the import log.
std::string DescribeChange(const TextChange& change);

// A letter and the combining marks after it, composed where Unicode has a composed letter
// (UTF-8).
std::string ComposeMarks(std::u32string_view letterAndMarks);

// True for a combining mark (Unicode categories Mn, Me, Mc).
bool IsCombiningMark(char32_t cp);

}  // namespace kscrutil
