/*
 * Keeps the screen as one flat byte array that starts out as blanks in attribute 7. Single-cell
 * access goes through a bounds check before an offset is computed, while PutText clips the whole
 * run once and then copies it.
 */
#include "platform/video.h"

namespace platform {

namespace {
bool OnScreen(int col, int row) {
  return col >= 1 && col <= VideoMemory::kCols && row >= 1 && row <= VideoMemory::kRows;
}
// Column 80 of row 25 gives (24 * 80 + 79) * 2 = 3998, with its attribute in the last byte, 3999.
int Offset(int col, int row) { return ((row - 1) * VideoMemory::kCols + (col - 1)) * 2; }
}  // namespace

VideoMemory::VideoMemory() {
  for (int i = 0; i < kBytes; i += 2) {
    bytes_[i] = ' ';
    bytes_[i + 1] = 7;
  }
}

uint8_t VideoMemory::Char(int col, int row) const {
  return OnScreen(col, row) ? bytes_[Offset(col, row)] : ' ';
}

uint8_t VideoMemory::Attr(int col, int row) const {
  return OnScreen(col, row) ? bytes_[Offset(col, row) + 1] : 7;
}

void VideoMemory::Put(int col, int row, uint8_t ch, uint8_t attr) {
  if (!OnScreen(col, row)) return;
  bytes_[Offset(col, row)] = ch;
  bytes_[Offset(col, row) + 1] = attr;
}

void VideoMemory::PutText(int col, int row, std::string_view text, uint8_t attr) {
  if (row < 1 || row > kRows) return;
  // The part of the text that falls on columns 1-80.
  int first = 0;
  // HELLO at column -2 skips 3 characters and puts LO in columns 1 and 2; at column 78 last
  // becomes 3, leaving HEL.
  if (col < 1) first = 1 - col;
  int last = static_cast<int>(text.size());
  if (col + last - 1 > kCols) last = kCols - col + 1;
  if (first >= last) return;
  uint8_t* cell = bytes_.data() + Offset(col + first, row);
  for (int i = first; i < last; ++i) {
    *cell++ = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
    *cell++ = attr;
  }
}

void VideoMemory::PutChar(int col, int row, uint8_t ch) {
  if (OnScreen(col, row)) bytes_[Offset(col, row)] = ch;
}

void VideoMemory::PutAttr(int col, int row, uint8_t attr) {
  if (OnScreen(col, row)) bytes_[Offset(col, row) + 1] = attr;
}

void VideoMemory::SetCursor(int col, int row) {
  // Unlike cell writes, a position off the screen is moved to the nearest edge.
  cursorCol_ = col < 1 ? 1 : (col > kCols ? kCols : col);
  cursorRow_ = row < 1 ? 1 : (row > kRows ? kRows : row);
}

void VideoMemory::SetCursorShape(uint8_t start, uint8_t end) {
  cursorStart_ = start;
  cursorEnd_ = end;
}

}  // namespace platform
