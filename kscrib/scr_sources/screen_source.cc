/*
 * Turns the editable text of a screen into cells, and the cells into the bytes of a record.
 * Parsing splits the text into lines, decodes each from UTF-8 and fills characters or colour
 * entries, depending on which half of the source the line is in. It stops at the first fault, and
 * its message counts lines, columns and bytes from 1. The only shared state is the reverse
 * character map, built on first use and then only read.
 */
#include "kscrib/scr_sources/screen_source.h"

#include <unordered_map>
#include <vector>

#include "platform/cp437.h"

namespace kscrib {

namespace {

const std::unordered_map<char32_t, uint8_t>& ReverseCp437() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<char32_t, uint8_t>;
    // Counting down lets the lowest byte win when several bytes share a character, since the last
    // write stays. Byte 0 is left out, so no source character yields it through this loop.
    for (int b = 255; b >= 1; --b)
      (*m)[platform::kCp437ToUnicode[b]] = static_cast<uint8_t>(b);
    (*m)[U' '] = 0x20;
    return m;
  }();
  return *map;
}

// Decodes one UTF-8 line; false with *bad at the first byte that is not valid UTF-8.
bool DecodeUtf8(std::string_view s, std::vector<char32_t>* out, size_t* bad) {
  out->clear();
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80            ? 0
                      : (b & 0xE0) == 0xC0 ? 1
                      : (b & 0xF0) == 0xE0 ? 2
                      : (b & 0xF8) == 0xF0 ? 3
                                           : -1;
    // The whole sequence must fit in the line: a lone C3 at the end needs one more byte and is
    // refused.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      *bad = i;
      return false;
    }
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      // The offset reported is that of the sequence's first byte, not of the failing continuation
      // byte.
      if ((c & 0xC0) != 0x80) {
        *bad = i;
        return false;
      }
      // Each continuation byte adds six bits: E2 95 90 goes 2, 95, 2550 (hex), which is ═.
      cp = (cp << 6) | (c & 0x3F);
    }
    out->push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// The views point into text, so it must outlive them. A final newline ends the last line and
// starts no new one.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string LineError(size_t line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

std::string Hex(char32_t cp) {
  static const char digits[] = "0123456789ABCDEF";
  std::string h;
  for (int shift = 16; shift >= 0; shift -= 4) {
    // The fifth digit appears only above FFFF, so a tab gives U+0009.
    if (shift == 16 && (cp >> 16) == 0) continue;
    h += digits[(cp >> shift) & 0xF];
  }
  return "U+" + h;
}

}  // namespace

int SourceCharToCp437(char32_t cp) {
  const auto& m = ReverseCp437();
  auto it = m.find(cp);
  return it == m.end() ? -1 : it->second;
}

std::string ParseScreenSource(std::string_view text, ScreenSource* out) {
  std::vector<std::string_view> lines = SplitLines(text);
  while (lines.size() > 2 * kScreenRows && lines.back().empty()) lines.pop_back();
  if (lines.size() != 2 * kScreenRows) {
    return std::to_string(lines.size()) + " lines; a screen has " + std::to_string(kScreenRows) +
           " lines of text followed by " + std::to_string(kScreenRows) + " lines of colours";
  }
  std::vector<char32_t> cps;
  for (int row = 1; row <= 2 * kScreenRows; ++row) {
    const size_t lineNo = static_cast<size_t>(row);
    size_t bad = 0;
    if (!DecodeUtf8(lines[lineNo - 1], &cps, &bad))
      return LineError(lineNo, "not valid UTF-8 at byte " + std::to_string(bad + 1));
    // The limit counts characters, not bytes: 80 box-drawing characters take 240 bytes and still
    // fit.
    if (cps.size() > kScreenColumns)
      return LineError(lineNo, std::to_string(cps.size()) + " characters, at most 80");
    const bool colours = row > kScreenRows;
    const int screenRow = colours ? row - kScreenRows : row;
    for (int col = 1; col <= kScreenColumns; ++col) {
      const size_t k = static_cast<size_t>(col - 1);
      const int cell = ScreenSource::Index(col, screenRow);
      if (colours) {
        char32_t letter = k < cps.size() ? cps[k] : U'A';
        if (letter < U'A' || letter > U'R')
          return LineError(lineNo, "column " + std::to_string(col) + ": " + Hex(letter) +
                                       " is not a colour letter (A to R)");
        // The range check above keeps entries within 1 to 18, which BuildScreenRecord relies on
        // when it indexes the colour table.
        out->entries[static_cast<size_t>(cell)] = static_cast<uint8_t>(letter - U'A' + 1);
      } else {
        int b = k < cps.size() ? SourceCharToCp437(cps[k]) : 0x20;
        if (b < 0)
          return LineError(lineNo, "column " + std::to_string(col) + ": " + Hex(cps[k]) +
                                       " has no code page 437 form");
        out->chars[static_cast<size_t>(cell)] = static_cast<uint8_t>(b);
      }
    }
  }
  return "";
}

ScreenRecord BuildScreenRecord(const ScreenSource& source, const ColourTable& colours) {
  ScreenRecord rec{};
  for (int i = 0; i < kScreenCellCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    rec[2 * k] = source.chars[k];
    rec[2 * k + 1] = colours[source.entries[k]];
  }
  return rec;
}

// Gives the same cells as parsing fifty empty lines, unlike a default ScreenSource, whose arrays
// are all zero.
ScreenSource BlankScreenSource() {
  ScreenSource s;
  s.chars.fill(0x20);
  s.entries.fill(1);
  return s;
}

}  // namespace kscrib
