// The CRT console over video memory: a current window, a text attribute, and Write, WriteLn,
// ClrScr, ClrEol, GotoXY, WhereX, WhereY, InsLine and DelLine, all relative to the window and
// scrolling inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/video.h"

namespace platform {

class Crt {
 public:
  explicit Crt(VideoMemory& video) : video_(video) {}

  // Called for a BEL character written to the console.
  void SetBell(std::function<void()> bell) { bell_ = std::move(bell); }

  // Window in screen columns and rows counted from 1; an invalid window is ignored.
  void Window(int left, int top, int right, int bottom);
  int WindowLeft() const { return left_; }
  int WindowTop() const { return top_; }
  int WindowRight() const { return right_; }
  int WindowBottom() const { return bottom_; }

  uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(uint8_t attr) { attr_ = attr; }

  // Writes CP437 bytes at the cursor: CR, LF, BS and BEL act as controls, everything else is
  // drawn; the text wraps at the window's right edge and scrolls at its bottom.
  void Write(std::string_view text);
  void WriteChar(uint8_t ch);
  void WriteLn(std::string_view text = {});

  void ClrScr();
  void ClrEol();
  void GotoXY(int x, int y);  // relative to the window; outside it is ignored
  int WhereX() const;
  int WhereY() const;
  void InsLine();
  void DelLine();

 private:
  void LineFeed();
  void ScrollUp(int fromRow);    // window rows fromRow..bottom move up, bottom row blanked
  void ScrollDown(int fromRow);  // window rows fromRow..bottom move down, fromRow blanked
  void BlankRow(int row);

  VideoMemory& video_;
  std::function<void()> bell_;
  int left_ = 1, top_ = 1, right_ = VideoMemory::kCols, bottom_ = VideoMemory::kRows;
  uint8_t attr_ = 7;
};

}  // namespace platform
