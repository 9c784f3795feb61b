// Folder kscrib/screen/ (library kscrib_screen): screen and text services. command_codes.h
// is the one table of command codes, keys.h reads them, screen.h writes the cells (with
// pop-ups, message areas and help boxes), row_clock.h and sound.h are the clock and the
// beeps, text.h and names.h the text and name utilities.
//
// Screen output: direct writes into video memory, the colour entries, cursor shapes, the
// console window bookkeeping, the screen buffers with the strips of the screens file and
// off-screen drawing in the work buffer. The pop-ups with the message areas and help boxes
// (Popups), the clock on row 1 (RowClock) and the beeps (Sound) are objects of their own
// that the screen holds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kscrib/screen/popups.h"
#include "kscrib/screen/row_clock.h"
#include "kscrib/screen/screens_file.h"
#include "kscrib/screen/sound.h"
#include "kscrib/text/names.h"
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
  std::array<uint8_t, 1280> parentRecordsForm{};  // record 11, rows 13-20 (drawn at 18-25)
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
  // A monochrome display takes the taller cursor shapes.
  void SetMonochrome(bool on) { monochrome_ = on; }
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

  // ---- pop-ups, message areas and help boxes, an object of its own ----
  Popups& popups() { return popups_; }

  // ---- off-screen drawing into the work buffer ----
  void PaintAttributesInBuffer(int count, int col, int row, uint8_t attr);
  void WriteTextInBuffer(std::string_view text, int col, int row, uint8_t attr);
  // Copies the screen into the work buffer, then draws a double box around the area
  // (left..right, top..bottom are the inside) with the title on its top edge.
  void DoubleBoxInBuffer(int left, int top, int right, int bottom, std::string_view title);

  // ---- buffers and the screens file ----
  // A buffer is made (zeros) at its first use: a run that draws no form never touches the
  // memory of the ten.
  ScreenBuffer& Buf(Buffer which);
  ScreenStrips& strips() { return strips_; }
  ScreensFile& screensFile() { return screensFile_; }
  // Reads records 6-11 into their buffers and strips; returns a DOS error code.
  int LoadTemplates();
  // The ahnentafel chart's screen: menu line, double rule and header.
  void BuildAhnentafelImage();

  // ---- the clock on row 1 and the beeps, services of their own ----
  RowClock& rowClock() { return clock_; }
  Sound& sound() { return sound_; }

  // Name options of the settings (kept current by their owner).
  NameOptions& names() { return names_; }
  const NameOptions& names() const { return names_; }
  // Writes the display name (screen capitals, current order) at col, row and pads it to
  // width with blanks in fillAttr.
  void ShowName(std::string_view name, int width, int col, int row, uint8_t attr,
                uint8_t fillAttr);

 private:
  uint8_t* Cell(uint8_t* base, int col, int row) { return base + Offset(col, row); }

  platform::Machine& machine_;
  std::array<uint8_t, 19> colours_{};
  std::array<std::unique_ptr<ScreenBuffer>, static_cast<int>(Buffer::kCount)> buffers_;
  ScreenStrips strips_;
  ScreensFile screensFile_;
  WindowRect window_ = kWholeScreen;
  RowClock clock_{machine_, *this};
  Popups popups_{*this};
  Sound sound_{machine_};
  uint8_t startAttr_ = 7;
  bool monochrome_ = false;
  NameOptions names_;
};

}  // namespace kscrib
