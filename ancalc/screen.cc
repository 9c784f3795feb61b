/*
 * Draws windows, text and an input box straight into the machine's text-mode video memory, and
 * reads typed lines from its keyboard. Opening a window appends the cells it will cover to one
 * shared pool and pushes a record with their offset; closing writes them back and cuts the pool to
 * that offset, so windows come off in reverse order. Printing goes to the newest window, or to the
 * whole screen when none is open. The input box lies outside that stack: it must be opened before
 * a prompt is read, because prompt rows are counted from its top line.
 */
#include "ancalc/screen.h"

#include <algorithm>

namespace ancalc {

namespace {

constexpr uint8_t kShadowAttr = 0x08;  // dark grey on black over whatever lies beneath
constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kBoxAttr = 0x4F;         // white on red
constexpr uint8_t kBoxShadowAttr = 0x10;   // black blocks on the blue background

struct FrameChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameChars kSingleFrame{218, 191, 192, 217, 196, 179};
constexpr FrameChars kDoubleFrame{201, 187, 200, 188, 205, 186};

}  // namespace

// Foregrounds 16-31 gain 112, which turns their 16 into the blink bit 128: blinking yellow is 30,
// 30 + 112 = 142 = 0x8E on black. The background is cut to three bits so that it cannot reach the
// blink bit.
uint8_t Attribute(int foreground, int background) {
  int fg = foreground >= 16 ? foreground + 112 : foreground;
  return static_cast<uint8_t>((((background & 7) << 4) + fg) & 0xFF);
}

Screen::Screen(platform::Machine& machine) : machine_(machine) {
  // Room for four full screens of cells. Deeper stacks may make the pool reallocate, which does no
  // harm because windows keep offsets into it, not pointers.
  pool_.reserve(static_cast<size_t>(platform::VideoMemory::kCols) * platform::VideoMemory::kRows *
                4);
}

void Screen::ClearToBackground() {
  auto& video = machine_.video;
  for (int r = 1; r <= platform::VideoMemory::kRows; ++r) {
    for (int c = 1; c <= platform::VideoMemory::kCols; ++c) video.Put(c, r, ' ', kBackground);
  }
  video.SetCursor(1, 1);
}

void Screen::OpenWindow(int top, int left, int height, int width, int foreground,
                        int background, Frame frame, bool shadow) {
  auto& video = machine_.video;
  // A refused window is still counted, so that the caller's matching CloseWindow takes the count
  // down instead of removing the window beneath.
  if (windows_.size() >= kMaxWindows || height < 1 || width < 1) {
    ++overflow_;
    return;
  }
  const int fullHeight = height + (shadow ? 1 : 0);
  const int fullWidth = width + (shadow ? 2 : 0);
  // The offset is taken before the cells are pushed. A 6 x 20 window with a shadow saves 7 x 22 =
  // 154 cells, so the next window's cells begin 154 further on.
  Window w{top,         left, height, width, shadow, Attribute(foreground, background),
           frame != Frame::kNone, pool_.size()};
  // Must run before any drawing. The order, row by row and left to right, is the one CloseWindow
  // reads back in.
  for (int r = top; r < top + fullHeight; ++r) {
    for (int c = left; c < left + fullWidth; ++c) pool_.push_back({video.Char(c, r), video.Attr(c, r)});
  }
  windows_.push_back(w);

  const int bottom = top + height - 1;
  const int right = left + width - 1;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) video.Put(c, r, ' ', w.attr);
  }
  if (frame != Frame::kNone) {
    const FrameChars& f = frame == Frame::kDouble ? kDoubleFrame : kSingleFrame;
    for (int c = left + 1; c < right; ++c) {
      video.PutChar(c, top, f.horizontal);
      video.PutChar(c, bottom, f.horizontal);
    }
    for (int r = top + 1; r < bottom; ++r) {
      video.PutChar(left, r, f.vertical);
      video.PutChar(right, r, f.vertical);
    }
    video.PutChar(left, top, f.topLeft);
    video.PutChar(right, top, f.topRight);
    video.PutChar(left, bottom, f.bottomLeft);
    video.PutChar(right, bottom, f.bottomRight);
  }
  // The shadow changes attributes and leaves the characters, so the text under it stays readable.
  // For a 6 x 20 window at (3, 3) it covers columns 23-24 of rows 4-9 and columns 5-24 of row 9.
  if (shadow) {
    for (int r = top + 1; r <= bottom + 1; ++r) {
      video.PutAttr(right + 1, r, kShadowAttr);
      video.PutAttr(right + 2, r, kShadowAttr);
    }
    for (int c = left + 2; c <= right + 2; ++c) video.PutAttr(c, bottom + 1, kShadowAttr);
  }
}

void Screen::CloseWindow() {
  // Refused opens are settled first: they have no record and no saved cells to restore.
  if (overflow_ > 0) {
    --overflow_;
    return;
  }
  if (windows_.empty()) {
    // Takes the colours already at the cursor, so the message blends in with its surroundings.
    machine_.crt.SetTextAttr(machine_.video.Attr(machine_.video.CursorCol(),
                                                 machine_.video.CursorRow()));
    machine_.crt.Write("NO WINDOW TO REMOVE");
    return;
  }
  // A copy, because pop_back ends the life of the element that a reference would point to.
  const Window w = windows_.back();
  windows_.pop_back();
  size_t i = w.saved;
  const int fullHeight = w.height + (w.shadow ? 1 : 0);
  const int fullWidth = w.width + (w.shadow ? 2 : 0);
  for (int r = w.top; r < w.top + fullHeight; ++r) {
    for (int c = w.left; c < w.left + fullWidth; ++c, ++i) {
      machine_.video.Put(c, r, pool_[i].ch, pool_[i].attr);
    }
  }
  // The newest window's cells are the tail of the pool, so cutting at its offset drops exactly
  // those.
  pool_.resize(w.saved);
}

// The count includes refused opens and each close lowers it by one, so the loop ends before
// CloseWindow could print its complaint.
void Screen::CloseAllWindows() {
  while (WindowCount() > 0) CloseWindow();
}

void Screen::WindowTitle(TitlePlace place, std::string_view text) {
  if (windows_.empty() || overflow_ > 0) return;
  const Window& w = windows_.back();
  auto& video = machine_.video;
  const int width = w.width, rows = w.height;
  const int row = place == TitlePlace::kTop ? w.top : w.top + rows - 1;
  // The title is centred between the corners and cut to fit there. A 23-character title on a
  // 38-wide window at column 2 starts at 2 + 1 + (36 - 23) / 2 = 9.
  const int inner = width - 2;
  std::string_view t = text.substr(0, static_cast<size_t>(std::max(inner, 0)));
  const int col = w.left + 1 + (inner - static_cast<int>(t.size())) / 2;
  for (size_t k = 0; k < t.size(); ++k) {
    video.Put(col + static_cast<int>(k), row, static_cast<uint8_t>(t[k]), w.attr);
  }
}

int Screen::InteriorWidth() const {
  if (windows_.empty()) return platform::VideoMemory::kCols;
  const Window& w = windows_.back();
  return w.framed ? w.width - 2 : w.width;
}

void Screen::PrintAt(int row, int column, std::string_view text) {
  // With a refused window outstanding the text is dropped; otherwise it would land in the window
  // beneath.
  if (overflow_ > 0) return;
  int originRow = 1, originCol = 1, innerWidth = platform::VideoMemory::kCols,
      innerHeight = platform::VideoMemory::kRows;
  uint8_t attr = kBackground;
  if (!windows_.empty()) {
    const Window& w = windows_.back();
    originRow = w.top + (w.framed ? 1 : 0);
    originCol = w.left + (w.framed ? 1 : 0);
    innerWidth = InteriorWidth();
    innerHeight = w.framed ? w.height - 2 : w.height;
    attr = w.attr;
  }
  if (row < 1 || row > innerHeight) return;
  for (size_t k = 0; k < text.size(); ++k) {
    const int c = column + static_cast<int>(k);
    // Skips single characters instead of stopping, so text that starts left of the interior still
    // shows its remaining part.
    if (c < 1 || c > innerWidth) continue;
    machine_.video.Put(originCol + c - 1, originRow + row - 1, static_cast<uint8_t>(text[k]),
                       attr);
  }
}

void Screen::PrintCentred(int row, std::string_view text) {
  const int width = InteriorWidth();
  const int len = static_cast<int>(text.size());
  // An odd spare column goes to the right. Text too long to centre starts at column 1 and PrintAt
  // clips its end.
  PrintAt(row, len >= width ? 1 : (width - len) / 2 + 1, text);
}

void Screen::PaintRow(int row, uint8_t attr) {
  if (windows_.empty() || overflow_ > 0) return;
  const Window& w = windows_.back();
  const int screenRow = w.top + (w.framed ? 1 : 0) + row - 1;
  const int first = w.left + (w.framed ? 1 : 0);
  for (int c = first; c < first + InteriorWidth(); ++c) machine_.video.PutAttr(c, screenRow, attr);
}

// ---- input box ----

void Screen::DrawBoxRow(int screenRow) {
  auto& video = machine_.video;
  // The row's kind follows from boxTop_ and boxRows_, so both must be set before this is called.
  const int bottom = boxTop_ + boxRows_ + 1;
  uint8_t leftCh = kDoubleFrame.vertical, rightCh = kDoubleFrame.vertical, fill = ' ';
  if (screenRow == boxTop_) {
    leftCh = kDoubleFrame.topLeft;
    rightCh = kDoubleFrame.topRight;
    fill = kDoubleFrame.horizontal;
  } else if (screenRow == bottom) {
    leftCh = kDoubleFrame.bottomLeft;
    rightCh = kDoubleFrame.bottomRight;
    fill = kDoubleFrame.horizontal;
  }
  video.Put(kBoxLeft, screenRow, leftCh, kBoxAttr);
  for (int c = kBoxLeft + 1; c < kBoxRight; ++c) video.Put(c, screenRow, fill, kBoxAttr);
  video.Put(kBoxRight, screenRow, rightCh, kBoxAttr);
  // The top line gets no side shadow, which makes the shadow appear one row lower than the box.
  if (screenRow > boxTop_) {
    video.Put(kBoxRight + 1, screenRow, kFullBlock, kBoxShadowAttr);
    video.Put(kBoxRight + 2, screenRow, kFullBlock, kBoxShadowAttr);
  }
}

void Screen::OpenInputBox(int top, int rows) {
  boxTop_ = top;
  boxRows_ = rows;
  // With top 12 and two rows the frame fills rows 12-15 and the shadow closes it off on row 16.
  for (int r = top; r <= top + rows + 1; ++r) DrawBoxRow(r);
  const int shadowRow = top + rows + 2;
  for (int c = kBoxLeft + 2; c <= kBoxRight + 2; ++c) {
    machine_.video.Put(c, shadowRow, kFullBlock, kBoxShadowAttr);
  }
}

void Screen::ClearInputBox() {
  // Zero rows means that no box is open. The area is blanked to the background colour, so whatever
  // the box covered does not come back.
  if (boxRows_ == 0) return;
  for (int r = boxTop_; r <= boxTop_ + boxRows_ + 2; ++r) {
    for (int c = kBoxLeft; c <= kBoxRight + 2; ++c) machine_.video.Put(c, r, ' ', kBackground);
  }
  boxTop_ = boxRows_ = 0;
}

std::string Screen::ReadText(int row, std::string_view prompt) {
  const int screenRow = boxTop_ + row;
  // Redrawing the row wipes the previous prompt and answer, which matters when the same row is
  // asked again.
  DrawBoxRow(screenRow);
  // 61 - 20 = 41 columns. The prompt may take 39 of them, which leaves one for a typed character
  // and one for the cursor.
  const int room = kBoxRight - kPromptColumn;
  const std::string_view shown = prompt.substr(0, static_cast<size_t>(std::max(room - 2, 0)));
  for (size_t k = 0; k < shown.size(); ++k) {
    machine_.video.Put(kPromptColumn + static_cast<int>(k), screenRow,
                       static_cast<uint8_t>(shown[k]), kBoxAttr);
  }
  return ReadLine(screenRow, kPromptColumn + static_cast<int>(shown.size()));
}

std::string Screen::ReadLine(int row, int column) {
  auto& video = machine_.video;
  auto& keyboard = machine_.keyboard;
  // Columns column..kBoxRight-1 show the end of the text; the cursor sits after it.
  const int field = std::max(kBoxRight - column, 1);
  std::string text;
  ShowCursor();
  for (;;) {
    // One column is kept free for the cursor. After the prompt "Name: " the field starts at column
    // 26 and has 35 columns, so the last 34 characters show. The whole field is rewritten on each
    // pass, which also erases deleted characters.
    const size_t visible = std::min(text.size(), static_cast<size_t>(field - 1));
    const std::string_view tail = std::string_view(text).substr(text.size() - visible);
    for (int k = 0; k < field; ++k) {
      const uint8_t ch = k < static_cast<int>(tail.size()) ? static_cast<uint8_t>(tail[k]) : ' ';
      video.Put(column + k, row, ch, kBoxAttr);
    }
    video.SetCursor(column + static_cast<int>(tail.size()), row);

    const platform::Key typed = keyboard.ReadTypedKey();
    if (platform::IsExtendedKey(typed)) continue;  // an extended key: nothing to do with it here
    const uint8_t key = platform::KeyCode(typed);  // a character
    // Enter ends the line even when it is empty; callers have to deal with an empty answer.
    if (key == 13) break;
    if (key == 8) {
      if (text.empty()) {
        KeyTone();
      } else {
        text.pop_back();
      }
    } else if (key == 27) {
      text.clear();
    } else if (key < 32 || key == 127) {
      KeyTone();
    } else if (text.size() >= kMaxInput) {
      KeyTone();
    } else {
      text += static_cast<char>(key);
    }
  }
  HideCursor();
  return text;
}

ParsedNumber Screen::ReadNumber(int row, std::string_view prompt) {
  for (;;) {
    ParsedNumber n = ParseNumber(ReadText(row, prompt));
    // An empty answer is not a number either, so Enter alone asks again. Fractions and huge values
    // do pass; the caller must look at the flags and the range.
    if (n.isNumber) return n;
    KeyTone();
  }
}

// ---- messages, keys and tones ----

void Screen::ShowMessage(std::string_view text, int top, int width, int left, int ms) {
  OpenWindow(top, left, 3, width, colour::kRed, colour::kLightGray, Frame::kSingle, false);
  PrintCentred(1, text);
  RefusalTone();
  machine_.Delay(ms);
  // Flushing after the delay keeps keys typed during the message from answering the next prompt.
  machine_.keyboard.Flush();
  CloseWindow();
}

void Screen::WaitForKey() {
  machine_.keyboard.ReadTypedKey();
}

void Screen::KeyTone() {
  machine_.speaker.Sound(880);
  machine_.Delay(40);
  machine_.speaker.NoSound();
}

void Screen::RefusalTone() {
  machine_.speaker.Sound(220);
  machine_.Delay(150);
  machine_.speaker.NoSound();
}

void Screen::HideCursor() { machine_.video.SetCursorShape(0x20, 0); }
void Screen::ShowCursor() { machine_.video.SetCursorShape(6, 7); }

}  // namespace ancalc
