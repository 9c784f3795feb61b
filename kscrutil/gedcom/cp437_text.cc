/*
 * Converts text between UTF-8 and code page 437 and words each loss for a log. On the way in, a
 * character is decoded, joined with the marks after it and looked up in the code page; if it has
 * no byte there, it is replaced by a spelling, a base letter or "?" and noted in the caller's
 * list. The way back maps byte by byte and cannot undo a replacement. Newline is handled apart in
 * both directions, because the code page has a picture glyph at that byte. No state is kept
 * between calls.
 */
#include "kscrutil/gedcom/cp437_text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "kscrutil/gedcom/gedcom_charset.h"
#include "kscrutil/gedcom/latin_letters.h"
#include "platform/cp437.h"

namespace kscrutil {

namespace {

struct Spelling {
  char32_t cp;
  // Plain ASCII in each entry, so it can be appended to code page 437 output unconverted.
  const char* text;
};

// Letters and signs without a decomposition into a letter and a mark, sorted.
constexpr Spelling kSpellings[] = {
    {0x0009, " "},   {0x00A9, "(c)"}, {0x00AE, "(R)"}, {0x00B4, "'"},   {0x00B8, ","},
     {0x00D0, "D"},   {0x00D7, "x"},   {0x00D8, "O"},   {0x00DE, "Th"},
    {0x00F0, "d"},   {0x00F8, "o"},   {0x00FE, "th"},  {0x0110, "D"},   {0x0111, "d"},
    {0x0126, "H"},   {0x0127, "h"},   {0x0131, "i"},   {0x0132, "IJ"},  {0x0133, "ij"},
    {0x0138, "k"},   {0x013F, "L"},   {0x0140, "l"},   {0x0141, "L"},   {0x0142, "l"},
    {0x0149, "'n"},  {0x014A, "NG"},  {0x014B, "ng"},  {0x0152, "OE"},  {0x0153, "oe"},
    {0x0166, "T"},   {0x0167, "t"},   {0x017F, "s"},   {0x0180, "b"},   {0x0189, "D"},
    {0x0197, "I"},   {0x019A, "l"},   {0x01B5, "Z"},   {0x01B6, "z"},   {0x01E4, "G"},
    {0x01E5, "g"},   {0x0237, "j"},   {0x02B9, "'"},   {0x02BA, "\""},  {0x02BB, "'"},
    {0x02BC, "'"},   {0x02C6, "^"},   {0x02DC, "~"},   {0x2010, "-"},   {0x2011, "-"},
    {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},   {0x2018, "'"},
    {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""},  {0x201F, "\""},  {0x2020, "+"},   {0x2022, "*"},   {0x2026, "..."},
    {0x2030, "%."},  {0x2032, "'"},   {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},
    {0x20AC, "EUR"}, {0x2113, "l"},   {0x2117, "(P)"}, {0x2122, "TM"},  {0x25A0, "#"},
    {0x25A1, "#"},   {0x266D, "b"},   {0x266F, "#"},
};

// The code page 437 byte of a character, or -1 (the control glyphs are not text).
int Cp437Byte(char32_t cp) {
  if (cp == '\n') return '\n';
  return platform::UnicodeToCp437(cp);
}

// The spelling of a character code page 437 lacks.
std::string Transliterate(char32_t cp) {
  // A mark that could not be composed is dropped here; further down it would end as "?".
  if (IsCombiningMark(cp)) return "";
  const Spelling* end = std::end(kSpellings);
  const Spelling* it = std::lower_bound(std::begin(kSpellings), end, cp,
                                        [](const Spelling& s, char32_t key) { return s.cp < key; });
  // The search stops at the first entry not below cp, so equality must be checked: U+00B3 lands on
  // the entry for U+00B4.
  if (it != end && it->cp == cp) return it->text;
  // A letter with a mark: its base letter, itself perhaps marked (ế → ê → e).
  char32_t c = cp;
  // Stops at the first base the code page has, so a letter with two marks can keep one of them.
  // The limit of four ends the loop whatever the letter table holds.
  for (int depth = 0; depth < 4; ++depth) {
    const LatinLetter* letter = FindLatinLetter(c);
    if (!letter) break;
    c = letter->base;
    int b = Cp437Byte(c);
    if (b >= 0) return std::string(1, static_cast<char>(b));
  }
  if (cp >= 0x2000 && cp <= 0x200A) return " ";  // the typographic spaces
  return "?";
}

}  // namespace

std::string Utf8ToCp437(std::string_view utf8, std::vector<TextChange>* changes) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = NextUtf8(utf8, &pos);
    // Compose the marks that follow a letter while a precomposed letter exists.
    while (pos < utf8.size()) {
      // A trial position: pos moves only when the mark composes. A mark that does not fit is read
      // again by the outer loop as a character of its own.
      size_t next = pos;
      char32_t mark = NextUtf8(utf8, &next);
      if (!IsCombiningMark(mark)) break;
      char32_t composed = ComposeLetter(cp, mark);
      if (composed == 0) break;
      cp = composed;
      pos = next;
    }
    int b = Cp437Byte(cp);
    if (b >= 0) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    std::string spelled = Transliterate(cp);
    out += spelled;
    // Reports the composed character, so o followed by U+030B gives one entry, from U+0151.
    if (changes) changes->push_back({cp, spelled});
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (unsigned char c : cp437) {
    if (c == '\n') {
      out.push_back('\n');
    } else {
      platform::AppendCellUtf8(out, c);
    }
  }
  return out;
}

std::string DescribeChange(const TextChange& change) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(change.from));
  std::string out = code;
  // A bare mark would attach itself to the space before it, so only its code is shown.
  if (!IsCombiningMark(change.from)) platform::AppendUtf8(out, change.from);
  out += IsCombiningMark(change.from) ? "(combining mark) dropped" : " -> ";
  if (!IsCombiningMark(change.from)) out += change.to.empty() ? "(nothing)" : Cp437ToUtf8(change.to);
  return out;
}

}  // namespace kscrutil
