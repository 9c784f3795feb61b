/*
 * Moves character and attribute cells between video memory, the screen buffers and the strips cut
 * from the screens file. Direct writes show at once; off-screen drawing goes into the work buffer
 * and appears when a caller restores that buffer to the screen. The work buffer is shared with the
 * help boxes, so its contents last only until the next user. Templates have to be loaded before
 * the buffers and strips that hold them are drawn, as they are zero until then.
 */
#include "kscrib/screen/screen.h"

#include <algorithm>
#include <cstring>

#include "kscrib/text/text.h"

namespace kscrib {

namespace {
constexpr uint8_t kDblTopLeft = 201, kDblTopRight = 187, kDblBottomLeft = 200,
                  kDblBottomRight = 188, kDblHorizontal = 205, kDblVertical = 186;
// Default attributes until the configuration file is read: light grey on black, with the
// message box and frames in bright white.
constexpr uint8_t kDefaultColours[18] = {0x07, 0x70, 0x0F, 0x07, 0x0C, 0x0F, 0x07, 0x07, 0x0E,
                                         0x07, 0x1F, 0x0F, 0x07, 0x07, 0x0C, 0x0F, 0x0E, 0x70};
}  // namespace

// The members, the pop-ups among them, are complete before this body runs, so SetColours can
// already build the message box image. The start-up attribute is read here for RestoreAtExit to
// put back.
Screen::Screen(platform::Machine& machine) : machine_(machine), screensFile_(machine.files) {
  SetColours(kDefaultColours);
  KeepTextAttribute();
}

ScreenBuffer& Screen::Buf(Buffer which) {
  std::unique_ptr<ScreenBuffer>& buffer = buffers_[static_cast<size_t>(which)];
  // make_unique value-initialises the array, so a new buffer reads as zeros. Later calls return
  // the same buffer, and references to it stay good for the life of the screen.
  if (!buffer) buffer = std::make_unique<ScreenBuffer>();
  return *buffer;
}

uint8_t Screen::Colour(int entry) const {
  if (entry < 1 || entry > 18) entry = 1;
  // Slot 0 of the 19 is not used, so entry numbers index the array directly.
  return colours_[static_cast<size_t>(entry)];
}

void Screen::SetColour(int entry, uint8_t attr) {
  if (entry >= 1 && entry <= 18) colours_[static_cast<size_t>(entry)] = attr;
}

void Screen::SetColours(const uint8_t* eighteen) {
  for (int i = 0; i < 18; ++i) colours_[static_cast<size_t>(i + 1)] = eighteen[i];
  // The message box image has its attribute stored in each cell, so it is built again for the new
  // colours.
  popups_.BuildMessageImage(Colour(colour::kMessageBox));
}

// ---- direct writes ----

void Screen::WriteText(std::string_view text, int col, int row, uint8_t attr) {
  machine_.video.PutText(col, row, text, attr);
}

void Screen::WriteCentred(std::string_view text, int row, uint8_t attr) {
  // Text of 80 characters starts at column 1 and text of 2 at column 40; an odd length leans half
  // a cell to the right.
  WriteText(text, 41 - static_cast<int>(text.size() / 2), row, attr);
}

void Screen::PaintAttributes(int count, int col, int row, uint8_t attr) {
  for (int i = 0; i < count; ++i) machine_.video.PutAttr(col + i, row, attr);
}

void Screen::ReadCells(int offset, uint8_t* dest, int count) {
  // Clearing the low bit keeps the copy on a cell boundary, so characters and attributes can't
  // change places.
  offset = std::clamp(offset & ~1, 0, kScreenBytes);
  // The count is cut at the end of the screen: 10 cells from offset 3998 become 2 bytes. The
  // memory side is not checked here, so the caller's array must hold the cells that remain.
  int bytes = std::clamp(count * 2, 0, kScreenBytes - offset);
  std::memcpy(dest, machine_.video.Bytes() + offset, static_cast<size_t>(bytes));
}

void Screen::PutCells(const uint8_t* src, int offset, int count) {
  offset = std::clamp(offset & ~1, 0, kScreenBytes);
  int bytes = std::clamp(count * 2, 0, kScreenBytes - offset);
  std::memcpy(machine_.video.Bytes() + offset, src, static_cast<size_t>(bytes));
}

void Screen::SaveScreen(ScreenBuffer& buffer) { ReadCells(0, buffer.data(), kScreenCells); }
void Screen::RestoreScreen(const ScreenBuffer& buffer) { PutCells(buffer.data(), 0, kScreenCells); }

// ---- cursor ----

void Screen::ShowCursor() {
  if (monochrome_) {
    machine_.video.SetCursorShape(9, 12);
  } else {
    machine_.video.SetCursorShape(5, 7);
  }
}

void Screen::HideCursor() { machine_.video.SetCursorShape(0x20, 0x00); }

void Screen::RestoreNormalCursor() {
  if (monochrome_) {
    machine_.video.SetCursorShape(11, 12);
  } else {
    machine_.video.SetCursorShape(6, 7);
  }
}

void Screen::RestoreAtExit() {
  RestoreNormalCursor();
  machine_.crt.SetTextAttr(startAttr_);
}

// ---- windows ----

void Screen::SetWindow(const WindowRect& w) {
  machine_.crt.Window(w.left, w.top, w.right, w.bottom);
  // The window is read back from the console, so window_ holds the bounds in force there and not
  // merely the ones asked for.
  window_ = WindowRect{machine_.crt.WindowLeft(), machine_.crt.WindowTop(),
                       machine_.crt.WindowRight(), machine_.crt.WindowBottom()};
}

void Screen::ClearRows(int top, int bottom) {
  WindowRect kept = window_;
  int col = machine_.video.CursorCol(), row = machine_.video.CursorRow();
  // The console window is changed directly, not through SetWindow, so window_ keeps describing the
  // caller's window throughout.
  machine_.crt.Window(1, std::clamp(top, 1, 25), 80, std::clamp(bottom, 1, 25));
  machine_.crt.ClrScr();
  machine_.crt.Window(kept.left, kept.top, kept.right, kept.bottom);
  // The cursor goes back last, after the window calls and the clearing that may move it.
  machine_.video.SetCursor(col, row);
}

// ---- off-screen drawing ----

void Screen::PaintAttributesInBuffer(int count, int col, int row, uint8_t attr) {
  ScreenBuffer& b = Buf(Buffer::kWork);
  for (int i = 0; i < count; ++i) {
    int c = col + i;
    // Each cell is checked by itself, so text that starts left of column 1 still shows the part
    // that falls on the screen.
    if (c < 1 || c > 80 || row < 1 || row > 25) continue;
    Cell(b.data(), c, row)[1] = attr;
  }
}

void Screen::WriteTextInBuffer(std::string_view text, int col, int row, uint8_t attr) {
  ScreenBuffer& b = Buf(Buffer::kWork);
  text = text.substr(0, 80);
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c < 1 || c > 80 || row < 1 || row > 25) continue;
    uint8_t* cell = Cell(b.data(), c, row);
    cell[0] = static_cast<uint8_t>(text[i]);
    cell[1] = attr;
  }
}

void Screen::DoubleBoxInBuffer(int left, int top, int right, int bottom, std::string_view title) {
  // The screen is copied first, so the box is drawn over what is showing now and the whole buffer
  // can later be put on the screen.
  SaveScreen(Buf(Buffer::kWork));
  uint8_t a = Colour(colour::kFrame);
  // The frame lies one cell outside the given area: 11 to 20 gives 10 inner columns, with the
  // sides at columns 10 and 21.
  int inner = std::max(0, right - left + 1);
  std::string rule(static_cast<size_t>(inner), static_cast<char>(kDblHorizontal));
  std::string blanks(static_cast<size_t>(inner), ' ');
  auto ch = [](uint8_t c) { return std::string(1, static_cast<char>(c)); };
  WriteTextInBuffer(ch(kDblTopLeft) + rule + ch(kDblTopRight), left - 1, top - 1, a);
  for (int r = top; r <= bottom; ++r) {
    WriteTextInBuffer(ch(kDblVertical) + blanks + ch(kDblVertical), left - 1, r, a);
  }
  WriteTextInBuffer(ch(kDblBottomLeft) + rule + ch(kDblBottomRight), left - 1, bottom + 1, a);
  title = title.substr(0, 60);
  // For 11 to 20 and a title of 5 characters this is (31 - 5 + 1) / 2 = 13, so the title covers
  // columns 13 to 17 of the top edge.
  WriteTextInBuffer(title, (left + right - static_cast<int>(title.size()) + 1) / 2, top - 1, a);
}

// ---- templates ----

int Screen::LoadTemplates() {
  ScreenBuffer rec;
  struct Whole {
    int record;
    Buffer buffer;
  };
  for (const Whole& w : {Whole{6, Buffer::kFamilyGroupTemplate}, Whole{7, Buffer::kPersonTemplate},
                         Whole{8, Buffer::kEventTemplates}, Whole{9, Buffer::kBurialTemplate}}) {
    // The first error ends the load, and templates already read stay in their buffers.
    if (int rc = screensFile_.Read(w.record, Buf(w.buffer).data()); rc != 0) return rc;
  }
  if (int rc = screensFile_.Read(10, rec.data()); rc != 0) return rc;
  auto rowsOf = [&rec](int firstRow) { return rec.data() + Offset(1, firstRow); };
  std::memcpy(strips_.rows1to10.data(), rowsOf(1), 1600);
  std::memcpy(strips_.rows11to15.data(), rowsOf(11), 800);
  std::memcpy(strips_.rows16to20.data(), rowsOf(16), 800);
  // The strip fills just the first 480 bytes; clearing first keeps the rest zero even when the
  // buffer was used before.
  Buf(Buffer::kNamesListStrip).fill(0);
  std::memcpy(Buf(Buffer::kNamesListStrip).data(), rowsOf(21), 480);
  Buf(Buffer::kAlternateStrip).fill(0);
  std::memcpy(Buf(Buffer::kAlternateStrip).data(), rowsOf(24), 320);
  Buf(Buffer::kDescendantSave).fill(0);
  if (int rc = screensFile_.Read(11, rec.data()); rc != 0) return rc;
  std::memcpy(strips_.helpBox2.data(), rowsOf(1), 1920);
  std::memcpy(strips_.childOrderStrip.data(), rowsOf(21), 320);
  // Row 24 follows directly on rows 21 and 22, so row 23 of the record is left out of the strip.
  std::memcpy(strips_.childOrderStrip.data() + 320, rowsOf(24), 160);
  std::memcpy(strips_.parentRecordsForm.data(), rowsOf(13), 1280);
  return 0;
}

void Screen::BuildAhnentafelImage() {
  ScreenBuffer& b = Buf(Buffer::kAhnentafelImage);
  // Colours are copied into the image as it is built, so a later colour change shows only after
  // another build.
  uint8_t a1 = Colour(colour::kNormal);
  for (int i = 0; i < kScreenBytes; i += 2) {
    b[static_cast<size_t>(i)] = ' ';
    b[static_cast<size_t>(i + 1)] = a1;
  }
  auto put = [&](std::string_view text, int col, int row, uint8_t attr) {
    // Only the right edge is checked here; the calls below all start at column 1 on a valid row.
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= 80; ++i) {
      uint8_t* cell = Cell(b.data(), col + static_cast<int>(i), row);
      cell[0] = static_cast<uint8_t>(text[i]);
      cell[1] = attr;
    }
  };
  put("Select : P)erson #,   Q)uit ", 1, 2, a1);
  put(DoubleRules(80), 1, 3, a1);
  // The header fills the row: 18 + 41 + 21 = 80 characters.
  put("TAFEL# PERSON NAME" + Blanks(41) + "BIRTH        DEATH   ", 1, 4, Colour(colour::kTitle));
}

void Screen::ShowName(std::string_view name, int width, int col, int row, uint8_t attr,
                      uint8_t fillAttr) {
  std::string shown = DisplayName(name, width, names_.capitalsOnScreen, names_.surnameFirst);
  WriteText(shown, col, row, attr);
  int pad = width - static_cast<int>(shown.size());
  // Blanks cover what a longer name left behind: "John SMITH" in width 20 at column 3 is padded
  // with 10 blanks from column 13.
  if (pad > 0) WriteText(Blanks(pad), col + static_cast<int>(shown.size()), row, fillAttr);
}

}  // namespace kscrib
