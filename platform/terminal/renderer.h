// Video memory to terminal output, by difference: only the cells that changed since the frame
// sent last (runs per row, with gaps of up to kMergeGap unchanged cells sent along rather
// than a cursor move), the cursor moved only when it must be, SGR sent only when the
// attribute changes (as one CSI 0;...m), blanks written as spaces (no erase-line: not every
// terminal fills erased cells with the background colour). The renderer is pure: it only
// builds bytes; the caller writes them.
//
// Synchronized output (CSI ?2026h ... CSI ?2026l, 16 bytes) keeps a terminal from showing
// half of a frame. Only a frame that changes cells on more than one row is wrapped in it: a
// frame within one row (a typed character, a line edited) has nothing to tear that the eye
// could catch, and the markers would cost more than the frame. A typed character that changes
// one cell in the colour last sent therefore costs the character and at most 2 bytes more
// (the cursor moved a column or two by single bytes), and a frame of the cursor's row never
// more than its cells and one cursor move.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/video.h"

namespace platform::terminal {

enum class ColorMode {
  k8,          // 30-37/40-47, bright foreground through bold
  k16,         // 30-37, 90-97, 40-47
  k256,        // the exact CGA palette from the 256-colour cube
  kTrueColor,  // 38;2;r;g;b
};

// The colour mode for a terminal: KSCRIB_COLORS ("8", "16", "256", "truecolor") when set,
// else COLORTERM truecolor/24bit, else a TERM that names 256 colours, else 16.
ColorMode ChooseColorMode(const char* term, const char* colorterm, const char* override);

struct RenderOptions {
  ColorMode color = ColorMode::k256;
  bool synchronized = false;       // wrap a frame of several rows in CSI ?2026h ... l
  bool linuxConsoleCursor = false; // cursor shape by CSI ?Nc (the Linux console)
};

class Renderer {
 public:
  static constexpr int kMergeGap = 4;
  // The cursor goes this many columns along its row by single bytes rather than by CSI n G
  // (4 or 5 bytes): back by backspaces, forward by writing again the cells it passes when
  // they are plain characters in the attribute in effect.
  static constexpr int kMaxByteSteps = 2;

  explicit Renderer(RenderOptions options = {}) : options_(options) {}

  // Appends the bytes that bring the terminal from the frame sent last to video. The first
  // frame, and the first after Invalidate, clears the screen and sends every cell.
  void Render(const VideoMemory& video, std::string& out);
  // Forgets what the terminal shows (after a resize, a shell, a stop and continue).
  void Invalidate();

  // The SGR sequence of a CGA attribute (foreground, background, blink bit).
  std::string Sgr(uint8_t attr) const;

  const RenderOptions& options() const { return options_; }

 private:
  // cells: what the terminal shows between the cursor and col (the video memory).
  void MoveTo(int col, int row, const uint8_t* cells, std::string& out);

  RenderOptions options_;
  std::array<uint8_t, VideoMemory::kBytes> shown_{};
  bool valid_ = false;
  int col_ = 0, row_ = 0;  // where the terminal's cursor is; 0: not known
  int attr_ = -1;          // the attribute in effect; -1: not known
  int cursorVisible_ = -1, cursorBlock_ = -1;  // -1: not known
};

}  // namespace platform::terminal
