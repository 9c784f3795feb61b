/*
 * Turns a screen of character and attribute cells into terminal escape bytes, sending just what
 * differs from the frame sent before. Render compares the cells with its saved copy, reaches each
 * run of changes through MoveTo, and emits a colour sequence from Sgr when the attribute differs
 * from the one in effect. The tracked cursor place, attribute and cursor look must match the real
 * terminal, so the bytes have to be written in order and in full. After other output reaches the
 * terminal, Invalidate must come before the next Render.
 */
#include "platform/terminal/renderer.h"

#include <cstring>
#include <string_view>

#include "platform/cp437.h"

namespace platform::terminal {

namespace {

// CGA colour index to the nearest xterm 256-colour entry, and to 24-bit RGB.
constexpr int k256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
constexpr uint32_t kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// CGA has red as bit 2 and blue as bit 0; ANSI the other way round.
int AnsiIndex(int c) { return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2); }

// v must not be negative. Digits come out lowest first and are then copied back reversed: 130 is
// stored as 0, 3, 1. The do loop makes zero give one digit.
void AppendInt(std::string& out, int v) {
  char buf[12];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n > 0) out.push_back(buf[--n]);
}

void AppendRgb(std::string& out, uint32_t rgb) {
  AppendInt(out, static_cast<int>((rgb >> 16) & 0xFF));
  out.push_back(';');
  AppendInt(out, static_cast<int>((rgb >> 8) & 0xFF));
  out.push_back(';');
  AppendInt(out, static_cast<int>(rgb & 0xFF));
}

bool Contains(const char* s, const char* what) { return s && std::strstr(s, what) != nullptr; }
bool StartsWith(const char* s, const char* what) {
  return s && std::strncmp(s, what, std::strlen(what)) == 0;
}

}  // namespace

// A null or empty override, or one that matches no listed name, falls through to detection. A
// valid one wins even over COLORTERM: "16" with "24bit" gives k16.
ColorMode ChooseColorMode(const char* term, const char* colorterm, const char* override) {
  if (override && *override) {
    std::string_view o(override);
    if (o == "8") return ColorMode::k8;
    if (o == "16") return ColorMode::k16;
    if (o == "256") return ColorMode::k256;
    if (o == "truecolor" || o == "24bit") return ColorMode::kTrueColor;
  }
  if (colorterm && (std::string_view(colorterm) == "truecolor" ||
                    std::string_view(colorterm) == "24bit")) {
    return ColorMode::kTrueColor;
  }
  if (Contains(term, "256color") || Contains(term, "direct") || StartsWith(term, "xterm-kitty") ||
      StartsWith(term, "alacritty") || StartsWith(term, "foot")) {
    return ColorMode::k256;
  }
  return ColorMode::k16;
}

std::string Renderer::Sgr(uint8_t attr) const {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  // The leading 0 resets everything, so bold or blink from the previous attribute cannot linger
  // and each sequence stands alone.
  std::string s = "\x1b[0;";
  switch (options_.color) {
    case ColorMode::kTrueColor:
      s += "38;2;";
      AppendRgb(s, kRgb[fg]);
      s += ";48;2;";
      AppendRgb(s, kRgb[bg]);
      break;
    case ColorMode::k256:
      s += "38;5;";
      AppendInt(s, k256[fg]);
      s += ";48;5;";
      AppendInt(s, k256[bg]);
      break;
    case ColorMode::k16: {
      int f = AnsiIndex(fg);
      // Attribute 0x1E has foreground 14, which AnsiIndex turns into 11, so 90 + 3 = 93;
      // background 1 becomes 4, giving 44.
      AppendInt(s, f < 8 ? 30 + f : 90 + f - 8);
      s += ";";
      AppendInt(s, 40 + AnsiIndex(bg));
      break;
    }
    case ColorMode::k8: {
      int f = AnsiIndex(fg);
      if (f >= 8) s += "1;";
      AppendInt(s, 30 + (f & 7));
      s += ";";
      AppendInt(s, 40 + AnsiIndex(bg));
      break;
    }
  }
  if (attr & 0x80) s += ";5";
  s += "m";
  return s;
}

// The sentinels match no real column, attribute or cursor state, so the next Render sends all of
// them afresh. The old shown_ may stay, as a full frame ignores it.
void Renderer::Invalidate() {
  valid_ = false;
  col_ = row_ = 0;
  attr_ = -1;
  cursorVisible_ = cursorBlock_ = -1;
}

void Renderer::MoveTo(int col, int row, const uint8_t* cells, std::string& out) {
  if (col == col_ && row == row_) return;
  if (row == row_ && col < col_ && col_ - col <= kMaxByteSteps) {
    out.append(static_cast<size_t>(col_ - col), '\b');
    col_ = col;
    return;
  }
  // A step or two to the right over cells the terminal shows in the attribute in effect: the
  // cells written again, a byte each.
  if (row == row_ && col > col_ && col - col_ <= kMaxByteSteps && col_ > 0) {
    bool plain = true;
    for (int k = col_; k < col && plain; ++k) {
      const int i = ((row - 1) * VideoMemory::kCols + (k - 1)) * 2;
      // An unknown attribute (-1) equals no cell's, so this shortcut is then refused. Bytes
      // outside printable ASCII are refused too, since they may not be one byte each.
      plain = cells[i] >= 0x20 && cells[i] < 0x7F && cells[i + 1] == attr_;
    }
    if (plain) {
      for (int k = col_; k < col; ++k) {
        out.push_back(static_cast<char>(cells[((row - 1) * VideoMemory::kCols + (k - 1)) * 2]));
      }
      col_ = col;
      return;
    }
  }
  out += "\x1b[";
  if (row == row_) {
    AppendInt(out, col);  // same row: column only
    out += "G";
  } else {
    // CSI H takes a missing row or column as 1, so home is just "H" and column 1 of row 5 is "5H".
    if (row != 1 || col != 1) {
      AppendInt(out, row);
      if (col != 1) {
        out += ";";
        AppendInt(out, col);
      }
    }
    out += "H";
  }
  col_ = col;
  row_ = row;
}

void Renderer::Render(const VideoMemory& video, std::string& out) {
  const size_t start = out.size();
  const uint8_t* cells = video.Bytes();
  const bool full = !valid_;
  if (full) {
    out += "\x1b[0m\x1b[2J";  // also clears what lies outside 80x25 on a larger terminal
    col_ = row_ = 0;
    attr_ = -1;
  }
  constexpr int kCols = VideoMemory::kCols;
  auto changed = [&](int i) {
    return full || cells[i * 2] != shown_[i * 2] || cells[i * 2 + 1] != shown_[i * 2 + 1];
  };
  int rowsChanged = 0;
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    const int base = (row - 1) * kCols;
    int c = 0;
    bool rowChanged = false;
    while (c < kCols) {
      if (!changed(base + c)) {
        ++c;
        continue;
      }
      if (!rowChanged) ++rowsChanged;
      rowChanged = true;
      int last = c;
      // Unchanged cells up to kMergeGap are bridged: with changes at 2 and 7, k - last is 5 and
      // the run goes on; a change at 8 would start a new run.
      for (int k = c + 1; k < kCols && k - last <= kMergeGap + 1; ++k) {
        if (changed(base + k)) last = k;
      }
      MoveTo(c + 1, row, cells, out);
      for (int k = c; k <= last; ++k) {
        const int i = (base + k) * 2;
        const uint8_t ch = cells[i], attr = cells[i + 1];
        if (attr != attr_) {
          out += Sgr(attr);
          attr_ = attr;
        }
        AppendCellUtf8(out, ch);
      }
      // Without autowrap the cursor stays on the last column: call its place unknown there.
      col_ = last + 2 <= kCols ? last + 2 : 0;
      if (col_ == 0) row_ = 0;
      c = last + 1;
    }
  }
  // Saved only after the comparison loop, which still needs the old frame.
  std::memcpy(shown_.data(), cells, shown_.size());
  valid_ = true;

  if (video.CursorHidden()) {
    if (cursorVisible_ != 0) out += "\x1b[?25l";
    cursorVisible_ = 0;
  } else {
    // Comes after the cells, because writing them moves the terminal's cursor.
    MoveTo(video.CursorCol(), video.CursorRow(), cells, out);
    const int block = video.CursorBlock() ? 1 : 0;
    if (block != cursorBlock_) {
      if (options_.linuxConsoleCursor) {
        out += block ? "\x1b[?6c" : "\x1b[?2c";
      } else {
        out += block ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as the PC's
      }
      cursorBlock_ = block;
    }
    if (cursorVisible_ != 1) out += "\x1b[?25h";
    cursorVisible_ = 1;
  }
  // A frame within one row cannot be seen torn: only a frame of several rows pays for the
  // markers.
  if (options_.synchronized && rowsChanged > 1) {
    // Inserted at start, not at 0, because out may already hold the caller's bytes; rowsChanged is
    // known only now.
    out.insert(start, "\x1b[?2026h");
    out += "\x1b[?2026l";
  }
}

}  // namespace platform::terminal
