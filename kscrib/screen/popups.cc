/*
 * Draws boxes over the text screen and later puts back the cells they covered. A pop-up and a help
 * box each keep a whole screen, in the window-save buffer and the work buffer, while the message
 * box and the message rows share one 480-byte save area. A save area holds one copy, so a box has
 * to be closed before another user of the same area opens, or the cells kept first are lost.
 */
#include "kscrib/screen/popups.h"

#include "kscrib/screen/command_codes.h"
#include "kscrib/screen/screen.h"

namespace kscrib {

namespace {
constexpr uint8_t kBoxTopLeft = 218, kBoxTopRight = 191, kBoxBottomLeft = 192,
                  kBoxBottomRight = 217, kBoxHorizontal = 196, kBoxVertical = 179;
constexpr int kRowBytes = 160;
}  // namespace

void Popups::BuildMessageImage(uint8_t a) {
  // The message-box image: a single-line box over three rows in colour entry 11.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 80; ++c) {
      uint8_t ch = ' ';
      bool edgeCol = c == 0 || c == 79;
      if (r == 0) ch = c == 0 ? kBoxTopLeft : (c == 79 ? kBoxTopRight : kBoxHorizontal);
      if (r == 2) ch = c == 0 ? kBoxBottomLeft : (c == 79 ? kBoxBottomRight : kBoxHorizontal);
      if (r == 1 && edgeCol) ch = kBoxVertical;
      // A cell is two bytes, character then attribute: r = 1, c = 79 gives 318 and 319. The last
      // cell ends at 479, which fills the 480 bytes exactly.
      messageImage_[static_cast<size_t>(r * kRowBytes + c * 2)] = ch;
      messageImage_[static_cast<size_t>(r * kRowBytes + c * 2 + 1)] = a;
    }
  }
}

// ---- pop-ups ----

WindowRect Popups::OpenPopup() {
  // The clock stops before the copy is taken, so that no tick writes the time over the pop-up.
  screen_.rowClock().Stop();
  WindowRect kept = screen_.CurrentWindow();
  screen_.SaveScreen(screen_.Buf(Buffer::kWindowSave));
  insideWindow_ = true;
  screen_.SetWindow(kWholeScreen);
  return kept;
}

void Popups::ClosePopup(const WindowRect& kept, Key& code) {
  screen_.RestoreScreen(screen_.Buf(Buffer::kWindowSave));
  insideWindow_ = false;
  screen_.SetWindow(kept);
  code = code::kNoOp;
  screen_.rowClock().Resume();
}

// ---- message areas ----

void Popups::OpenMessageBox() {
  screen_.HideCursor();
  messageBoxShown_ = true;
  screen_.ReadCells(Screen::Offset(1, 11), messageSave_.data(), 240);
  screen_.PutCells(messageImage_.data(), Screen::Offset(1, 11), 240);
}

void Popups::CloseMessageBox(Key& code) {
  screen_.ShowCursor();
  messageBoxShown_ = false;
  screen_.PutCells(messageSave_.data(), Screen::Offset(1, 11), 240);
  screen_.machine().keyboard.Flush();
  code = code::kNoOp;
}

void Popups::OpenMessageRows() {
  screen_.ReadCells(Screen::Offset(1, 2), messageSave_.data(), 240);
  screen_.PutCells(messageImage_.data(), Screen::Offset(1, 2), 240);
}

void Popups::RestoreMessageRows() { screen_.PutCells(messageSave_.data(), Screen::Offset(1, 2), 240); }

void Popups::ShowAlertArea() {
  // Rows are saved for the first alert only; saving again would keep the alert itself as the
  // background.
  if (!alertShown_) OpenMessageRows();
  screen_.PutCells(messageImage_.data(), Screen::Offset(1, 2), 240);
  alertShown_ = true;
}

void Popups::RestoreAlert() {
  if (!alertShown_) return;
  RestoreMessageRows();
  alertShown_ = false;
}

// ---- help boxes ----

void Popups::ShowHelpBox(int kind, int cursorRow) {
  if (kind == 3) {
    if (helpBoxShown_) screen_.RestoreScreen(screen_.Buf(Buffer::kWork));
    helpBoxShown_ = false;
    return;
  }
  const uint8_t* src = nullptr;
  int rows = 0, lowRow = 16;
  switch (kind) {
    case 1:
      src = screen_.Buf(Buffer::kBurialTemplate).data() + Screen::Offset(1, 16);
      rows = 10;
      break;
    case 2:
      src = screen_.strips().helpBox2.data();
      rows = 12;
      lowRow = 14;
      break;
    case 4:
      src = screen_.strips().rows16to20.data();
      rows = 5;
      break;
    default:
      return;
  }
  // Going from one help box straight to another keeps the first copy, which has no box in it.
  if (!helpBoxShown_) screen_.SaveScreen(screen_.Buf(Buffer::kWork));
  helpBoxShown_ = true;
  // The box avoids the cursor: with the cursor on row 13, kind 2 takes rows 14 to 25; with it on
  // row 14, rows 2 to 13.
  int at = cursorRow <= 13 ? lowRow : 2;
  screen_.PutCells(src, Screen::Offset(1, at), rows * 80);
}

}  // namespace kscrib
