// Screen output: direct writes into video memory, the colour entries, cursor shapes, the
// console window bookkeeping, pop-ups, the message areas, the screen buffers with the strips
// of the screens file, off-screen drawing in the work buffer, help boxes, the clock on row 1
// and the two beeps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kscrib/screen/names.h"
#include "kscrib/screen/screens_file.h"
#include "platform/machine.h"

namespace kscrib {

inline constexpr int kScreenBytes = 4000;
inline constexpr int kScreenCells = 2000;
using ScreenBuffer = std::array<uint8_t, kScreenBytes>;

// Colour entries (1..18) named by their main use.
namespace colour {
inline constexpr int kNormal = 1, kHighlight = 2, kIntroThird = 3, kPanel = 4, kError = 5,
                     kTitle = 6, kCredits = 9, kMessageBox = 11, kFrame = 12, kNotice = 15,
                     kField = 16, kClock = 17, kStatusRow = 18;
// The insert indicator on row 1.
inline constexpr int kStatus = kNormal;
}  // namespace colour

struct WindowRect {
  int left = 1, top = 1, right = 80, bottom = 25;
  bool operator==(const WindowRect&) const = default;
};
inline constexpr WindowRect kWholeScreen{1, 1, 80, 25};

// The ten 4000-byte screen buffers.
enum class Buffer {
  kWork,               // scratch copy: help pages, records being split, off-screen drawing
  kWindowSave,         // the screen under a pop-up window
  kPersonTemplate,     // record 7
  kEventTemplates,     // record 8
  kBurialTemplate,     // record 9; rows 16 on are help box 1
  kFamilyGroupTemplate,  // record 6
  kAhnentafelImage,    // built by BuildAhnentafelImage
  kNamesListStrip,     // rows 21-23 of record 10 at the top of a zero buffer
  kAlternateStrip,     // rows 24-25 of record 10 likewise
  kDescendantSave,     // zeroed
  kCount
};

// The fixed strips taken from records 10 and 11.
struct ScreenStrips {
  std::array<uint8_t, 1600> rows1to10{};       // record 10, rows 1-10
  std::array<uint8_t, 800> rows11to15{};       // record 10, rows 11-15
  std::array<uint8_t, 800> rows16to20{};       // record 10, rows 16-20 (help box 4)
  std::array<uint8_t, 1920> helpBox2{};        // record 11, rows 1-12
  std::array<uint8_t, 480> childOrderStrip{};  // record 11, rows 21-22 then row 24
};

class Screen {
 public:
  explicit Screen(platform::Machine& machine);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::Machine& machine() { return machine_; }

  // ---- colour entries ----
  // The attribute of colour entry 1..18 (other numbers give entry 1).
  uint8_t Colour(int entry) const;
  void SetColour(int entry, uint8_t attr);
  // Takes the 18 attribute bytes of the configuration file and rebuilds the message box.
  void SetColours(const uint8_t* eighteen);

  // ---- direct writes (column and row from 1; the cursor does not move) ----
  void WriteText(std::string_view text, int col, int row, uint8_t attr);
  void WriteCentred(std::string_view text, int row, uint8_t attr);
  void PaintAttributes(int count, int col, int row, uint8_t attr);
  // Cell copies between the screen and memory; offset in bytes from the screen's start.
  void ReadCells(int offset, uint8_t* dest, int count);
  void PutCells(const uint8_t* src, int offset, int count);
  void SaveScreen(ScreenBuffer& buffer);
  void RestoreScreen(const ScreenBuffer& buffer);
  // The byte offset of a cell.
  static int Offset(int col, int row) { return (row - 1) * 160 + (col - 1) * 2; }

  // ---- cursor ----
  bool monochrome = false;  // a monochrome display takes the taller cursor shapes
  void ShowCursor();
  void HideCursor();
  void RestoreNormalCursor();
  // The console's text attribute of start-up is kept, and put back with the normal cursor at
  // exit.
  void KeepTextAttribute() { startAttr_ = machine_.crt.TextAttr(); }
  void RestoreAtExit();
  void GotoCell(int col, int row) { machine_.video.SetCursor(col, row); }

  // ---- windows ----
  void SetWindow(const WindowRect& w);
  const WindowRect& CurrentWindow() const { return window_; }
  // Clears rows top..bottom (full width) with the text attribute; the window stays.
  void ClearRows(int top, int bottom);

  // ---- pop-ups ----
  // Stops the clock, keeps the window, saves the screen, enters the restricted state.
  WindowRect OpenPopup();
  // Puts the screen and the kept window back; the code becomes the no-op code.
  void ClosePopup(const WindowRect& kept, uint8_t& code);
  bool InsideWindow() const { return insideWindow_; }
  void SetInsideWindow(bool on) { insideWindow_ = on; }

  // ---- message areas ----
  // Rows 11-13: hides the cursor, saves the rows and draws the empty box.
  void OpenMessageBox();
  // Shows the cursor, puts rows 11-13 back, empties the keyboard; the code becomes no-op.
  void CloseMessageBox(uint8_t& code);
  bool MessageBoxShown() const { return messageBoxShown_; }
  // The empty box's three rows of cells, for dialogues that keep the rows under it themselves.
  const std::array<uint8_t, 480>& MessageBoxImage() const { return messageImage_; }
  // Rows 2-4: saves the rows and draws the empty box; the restore puts them back.
  void OpenMessageRows();
  void RestoreMessageRows();
  // An alert in rows 2-4 (dates) stays until the next key in a field or prompt.
  void ShowAlertArea();
  bool AlertShown() const { return alertShown_; }
  void RestoreAlert();

  // ---- off-screen drawing into the work buffer ----
  void PaintAttributesInBuffer(int count, int col, int row, uint8_t attr);
  void WriteTextInBuffer(std::string_view text, int col, int row, uint8_t attr);
  // Copies the screen into the work buffer, then draws a double box around the area
  // (left..right, top..bottom are the inside) with the title on its top edge.
  void DoubleBoxInBuffer(int left, int top, int right, int bottom, std::string_view title);

  // ---- help boxes ----
  // Kind 1 (10 rows of the burial template from row 16), 2 (record 11 rows 1-12), 4 (the
  // rows 16-20 strip of record 10): saves the screen into the work buffer and shows the box
  // low when the cursor is on row 13 or above, otherwise from row 2. Kind 3 removes a box.
  void ShowHelpBox(int kind, int cursorRow);
  bool HelpBoxShown() const { return helpBoxShown_; }
  void RemoveHelpBox() { ShowHelpBox(3, 1); }

  // ---- buffers and the screens file ----
  ScreenBuffer& Buf(Buffer which) { return buffers_[static_cast<int>(which)]; }
  ScreenStrips& strips() { return strips_; }
  ScreensFile& screensFile() { return screensFile_; }
  // Reads records 6-11 into their buffers and strips; returns a DOS error code.
  int LoadTemplates();
  // The ahnentafel chart's screen: menu line, double rule and header.
  void BuildAhnentafelImage();

  // ---- clock on row 1 ----
  void ClockTick();
  void ClockRestart();
  void ClockStop() { clockSuspended_ = true; }
  bool ClockSuspended() const { return clockSuspended_; }
  void ForceClockRedraw() { lastMinute_ = 100; }
  // The 10-character clock field for a time of day.
  static std::string ClockText(int hour, int minute);

  // ---- sounds ----
  void ErrorBeep();
  void SingleBeep();

  // Name options of the settings (kept current by their owner).
  NameOptions names;
  // Writes the display name (screen capitals, current order) at col, row and pads it to
  // width with blanks in fillAttr.
  void ShowName(std::string_view name, int width, int col, int row, uint8_t attr,
                uint8_t fillAttr);

 private:
  uint8_t* Cell(uint8_t* base, int col, int row) { return base + Offset(col, row); }

  platform::Machine& machine_;
  std::array<uint8_t, 19> colours_{};
  std::array<ScreenBuffer, static_cast<int>(Buffer::kCount)> buffers_{};
  ScreenStrips strips_;
  std::array<uint8_t, 480> messageSave_{};
  std::array<uint8_t, 480> messageImage_{};
  ScreensFile screensFile_;
  WindowRect window_ = kWholeScreen;
  bool insideWindow_ = false;
  bool messageBoxShown_ = false;
  bool alertShown_ = false;
  bool helpBoxShown_ = false;
  bool clockSuspended_ = false;
  int lastMinute_ = 100;
  uint8_t startAttr_ = 7;
};

}  // namespace kscrib
