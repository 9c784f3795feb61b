// Folder kscrib/scr_sources/: the editable sources of the KSCRIB.SCR records (recordNN.scr),
// their builder (library kscrib_scr_sources) and the sources built into the installer
// (library kscrib_scr_embedded).
//
// The editable source of one KSCRIB.SCR record: 25 lines of up to 80 characters (UTF-8, each
// character one with a code page 437 form), then 25 lines of one letter per cell naming the
// cell's colour entry: A = entry 1, B = entry 2 ... R = entry 18. Short lines are padded
// with blanks (text) or A (colours); a line ending may be LF or CR LF; empty lines after the
// fiftieth are ignored. The built record is 2000 cells of (CP437 character, attribute), the
// attribute being the colour entry's value in the configuration.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kscrib/settings/config_layout.h"

namespace kscrib {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCellCount = kScreenColumns * kScreenRows;
inline constexpr int kScreenRecordSize = 2 * kScreenCellCount;

using ScreenRecord = std::array<uint8_t, kScreenRecordSize>;

struct ScreenSource {
  std::array<uint8_t, kScreenCellCount> chars{};    // CP437
  std::array<uint8_t, kScreenCellCount> entries{};  // colour entry 1..18
  uint8_t Char(int col, int row) const { return chars[Index(col, row)]; }
  int Entry(int col, int row) const { return entries[Index(col, row)]; }
  static int Index(int col, int row) { return (row - 1) * kScreenColumns + (col - 1); }
};

// Parses a source. Returns an empty string on success, else a message naming the line
// ("line 7: 81 characters, at most 80") and leaves *out unspecified.
std::string ParseScreenSource(std::string_view text, ScreenSource* out);

// The record: each cell's character followed by the attribute of its colour entry.
ScreenRecord BuildScreenRecord(const ScreenSource& source, const ColourTable& colours);

// A blank screen: blanks in colour entry 1.
ScreenSource BlankScreenSource();

// The code page 437 byte of a Unicode character as the sources write it (the IBM PC glyphs
// of 01-1F and 7F included; the blank is 20), or -1 when it has none.
int SourceCharToCp437(char32_t cp);

}  // namespace kscrib
