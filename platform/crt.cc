/*
 * Draws a stream of bytes into video memory inside the current window. Crt keeps no cursor of its
 * own: the one in VideoMemory holds screen coordinates, which GotoXY, WhereX and WhereY convert to
 * and from window coordinates. Write and WriteLn send each byte through WriteChar, which draws it
 * or obeys it and uses LineFeed to move down or scroll.
 */
#include "platform/crt.h"

namespace platform {

void Crt::Window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > VideoMemory::kCols || bottom > VideoMemory::kRows ||
      left > right || top > bottom) {
    return;
  }
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  video_.SetCursor(left_, top_);
}

// With left_ at 10, a cursor in screen column 14 is at window column 5.
int Crt::WhereX() const { return video_.CursorCol() - left_ + 1; }
int Crt::WhereY() const { return video_.CursorRow() - top_ + 1; }

void Crt::GotoXY(int x, int y) {
  int col = left_ + x - 1;
  int row = top_ + y - 1;
  if (x < 1 || y < 1 || col > right_ || row > bottom_) return;
  video_.SetCursor(col, row);
}

void Crt::BlankRow(int row) {
  for (int c = left_; c <= right_; ++c) video_.Put(c, row, ' ', attr_);
}

void Crt::ScrollUp(int fromRow) {
  // Copies from the top down, so each row is read before it is overwritten.
  for (int r = fromRow; r < bottom_; ++r) {
    for (int c = left_; c <= right_; ++c) video_.Put(c, r, video_.Char(c, r + 1), video_.Attr(c, r + 1));
  }
  BlankRow(bottom_);
}

void Crt::ScrollDown(int fromRow) {
  // Runs from the bottom up; the other direction would copy fromRow over all the rows below it.
  for (int r = bottom_; r > fromRow; --r) {
    for (int c = left_; c <= right_; ++c) video_.Put(c, r, video_.Char(c, r - 1), video_.Attr(c, r - 1));
  }
  BlankRow(fromRow);
}

void Crt::LineFeed() {
  int row = video_.CursorRow();
  if (row >= bottom_) {
    ScrollUp(top_);
  } else {
    // The column is kept: a line feed alone does not return to the left edge, which is why WriteLn
    // sends 13 before 10.
    video_.SetCursor(video_.CursorCol(), row + 1);
  }
}

void Crt::WriteChar(uint8_t ch) {
  int col = video_.CursorCol();
  int row = video_.CursorRow();
  // A cursor left outside the window (after a window change) is brought back inside.
  if (col < left_ || col > right_ || row < top_ || row > bottom_) {
    col = left_;
    row = top_;
    video_.SetCursor(col, row);
  }
  switch (ch) {
    case 7:
      if (bell_) bell_();
      return;
    case 8:
      if (col > left_) video_.SetCursor(col - 1, row);
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      video_.SetCursor(left_, row);
      return;
    default:
      break;
  }
  video_.Put(col, row, ch, attr_);
  if (col < right_) {
    video_.SetCursor(col + 1, row);
  } else {
    // The wrap happens as soon as the last column is filled, so a character in the bottom right
    // cell scrolls the window at once.
    video_.SetCursor(left_, row);
    LineFeed();
  }
}

void Crt::Write(std::string_view text) {
  for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void Crt::WriteLn(std::string_view text) {
  Write(text);
  WriteChar(13);
  WriteChar(10);
}

void Crt::ClrScr() {
  for (int r = top_; r <= bottom_; ++r) BlankRow(r);
  video_.SetCursor(left_, top_);
}

void Crt::ClrEol() {
  int row = video_.CursorRow();
  for (int c = video_.CursorCol(); c <= right_; ++c) video_.Put(c, row, ' ', attr_);
}

void Crt::InsLine() { ScrollDown(video_.CursorRow()); }

void Crt::DelLine() { ScrollUp(video_.CursorRow()); }

}  // namespace platform
