// The calculator's screen frame: colours, a stack of overlapping framed windows that restore
// what they covered, text written inside the newest window, the prompt box with its line
// input, the timed pop-up messages and the speaker tones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ancalc/text.h"
#include "platform/machine.h"

namespace ancalc {

// The sixteen text colours; a foreground of 16-31 is colour (foreground - 16), blinking.
namespace colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kLightGray = 7, kDarkGray = 8, kLightBlue = 9,
                     kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
                     kYellow = 14, kWhite = 15;
}  // namespace colour

// background x 16 + foreground; a blinking foreground sets the blink bit.
uint8_t Attribute(int foreground, int background);

inline constexpr uint8_t kBackground = 0x1F;  // white on blue, the whole screen

enum class Frame { kNone, kSingle, kDouble };

// Where WindowTitle writes: the top or the bottom frame line.
enum class TitlePlace { kTop = 2, kBottom = 5 };

class Screen {
 public:
  static constexpr int kMaxWindows = 30;
  // Longest line a prompt accepts; the visible field scrolls when the text is longer.
  static constexpr size_t kMaxInput = 80;
  // Input box columns: frame from 18 to 61, prompts from 20, shadow in 62-63.
  static constexpr int kBoxLeft = 18, kBoxRight = 61, kPromptColumn = 20;

  explicit Screen(platform::Machine& machine);

  platform::Machine& machine() { return machine_; }

  // Fills the whole screen with blanks in white on blue.
  void ClearToBackground();

  // Saves what the window (and its shadow: one row below, two columns right) covers, fills it
  // with blanks in its colour and draws the frame. height and width include the frame.
  void OpenWindow(int top, int left, int height, int width, int foreground, int background,
                  Frame frame, bool shadow);
  // Restores the newest window's cells and pops it; with none open, writes
  // "NO WINDOW TO REMOVE" at the cursor.
  void CloseWindow();
  // Closes every window still open.
  void CloseAllWindows();
  int WindowCount() const { return static_cast<int>(windows_.size()) + overflow_; }

  void WindowTitle(TitlePlace place, std::string_view text);
  // Rows and columns count from the window's interior corner; text is clipped to the interior.
  void PrintAt(int row, int column, std::string_view text);
  void PrintCentred(int row, std::string_view text);
  // Repaints one interior row of the newest window in attr, keeping its characters.
  void PaintRow(int row, uint8_t attr);
  int InteriorWidth() const;

  // The prompt box: double frame from column 18 to 61 with rows interior rows below the top
  // line, white on red, a full-block shadow. It is not a stacked window.
  void OpenInputBox(int top, int rows);
  void ClearInputBox();
  // Blanks interior row `row` of the input box, writes the prompt at column 20 and reads a
  // line typed after it.
  std::string ReadText(int row, std::string_view prompt);
  // As ReadText, but asks again by itself until the answer is a number.
  ParsedNumber ReadNumber(int row, std::string_view prompt);

  // A pop-up: 3 rows at (top, left), red on white, text centred; it stays ms milliseconds,
  // keys typed meanwhile are discarded, then it closes.
  void ShowMessage(std::string_view text, int top, int width, int left = 21, int ms = 2000);

  // Waits for one key (an extended key counts as one).
  void WaitForKey();

  // Short tones: a refused key at a prompt, and a refused answer.
  void KeyTone();
  void RefusalTone();

  void HideCursor();
  void ShowCursor();

 private:
  struct Window {
    int top, left, height, width;  // the drawn rectangle, frame included
    bool shadow;                   // the saved area is one row and two columns larger
    uint8_t attr;
    bool framed;
    size_t saved;  // offset of its cells in pool_
  };
  struct Cell {
    uint8_t ch, attr;
  };

  std::string ReadLine(int row, int column);
  void DrawBoxRow(int screenRow);

  platform::Machine& machine_;
  std::vector<Window> windows_;
  std::vector<Cell> pool_;
  int overflow_ = 0;  // open requests refused because the stack was full
  int boxTop_ = 0, boxRows_ = 0;
};

}  // namespace ancalc
