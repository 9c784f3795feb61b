// Video memory of the emulated PC: 80x25 cells of (CP437 character, attribute), stored
// character then attribute, row by row (4000 bytes), plus the hardware cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

class VideoMemory {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  static constexpr int kBytes = kCols * kRows * 2;

  VideoMemory();

  // The raw 4000 bytes, as direct screen writes see them.
  uint8_t* Bytes() { return bytes_.data(); }
  const uint8_t* Bytes() const { return bytes_.data(); }

  // Cells addressed by column and row counted from 1. Out-of-screen positions are ignored
  // (writes) or read as a blank in attribute 7.
  uint8_t Char(int col, int row) const;
  uint8_t Attr(int col, int row) const;
  void Put(int col, int row, uint8_t ch, uint8_t attr);
  void PutChar(int col, int row, uint8_t ch);
  void PutAttr(int col, int row, uint8_t attr);
  // The characters of text in attribute attr from col on row; those off the screen are
  // ignored, as Put ignores them.
  void PutText(int col, int row, std::string_view text, uint8_t attr);

  // Hardware cursor, column and row counted from 1.
  int CursorCol() const { return cursorCol_; }
  int CursorRow() const { return cursorRow_; }
  void SetCursor(int col, int row);

  // BIOS cursor shape: start and end scan lines; bit 5 of the start line hides the cursor.
  uint8_t CursorStart() const { return cursorStart_; }
  uint8_t CursorEnd() const { return cursorEnd_; }
  void SetCursorShape(uint8_t start, uint8_t end);
  bool CursorHidden() const { return (cursorStart_ & 0x20) != 0; }
  // A block cursor starts in the top half of the character cell.
  bool CursorBlock() const { return !CursorHidden() && cursorStart_ < 4; }

 private:
  std::array<uint8_t, kBytes> bytes_{};
  int cursorCol_ = 1;
  int cursorRow_ = 1;
  uint8_t cursorStart_ = 6;
  uint8_t cursorEnd_ = 7;
};

}  // namespace platform
