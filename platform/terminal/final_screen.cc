/*
 * Copies the screen's visible text row by row into UTF-8, remembers the first and last rows that
 * show something, then joins just that span so that blank rows inside it survive.
 */
#include "platform/terminal/final_screen.h"

#include <vector>

#include "platform/cp437.h"

namespace platform::terminal {

std::string FinalScreenText(const VideoMemory& video) {
  std::vector<std::string> rows;
  int first = 0, last = 0;
  for (int r = 1; r <= VideoMemory::kRows; ++r) {
    int end = VideoMemory::kCols;
    while (end >= 1) {
      uint8_t ch = video.Char(end, r);
      if (ch != ' ' && ch != 0 && ch != 0xFF) break;
      --end;
    }
    std::string row;
    for (int c = 1; c <= end; ++c) {
      uint8_t ch = video.Char(c, r);
      // Text drawn in black on black (the hidden letters of the title) is not shown.
      if ((video.Attr(c, r) & 0x77) == 0) ch = ' ';
      AppendCellUtf8(row, ch);
    }
    // A row of black-on-black letters has end > 0 but holds only spaces, so it must not widen the
    // span.
    if (end > 0 && row.find_first_not_of(' ') != std::string::npos) {
      if (first == 0) first = r;
      last = r;
    }
    // Pushed even when blank, so that rows[r - 1] stays screen row r.
    rows.push_back(row);
  }
  std::string out;
  if (first == 0) return out;
  for (int r = first; r <= last; ++r) {
    std::string& row = rows[static_cast<size_t>(r - 1)];
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\r\n";
  }
  return out;
}

}  // namespace platform::terminal
