/*
 * Edits a full-screen pad of 24 lines held as records of the macros file. ScratchPad loads the
 * lines into an array, edits them there one at a time and writes them all back when its loop ends;
 * clearing the pad writes empty records at once. Row 1 holds the title or the clear question, so
 * line n stands on row n + 1.
 */
#include "kscrib/notes/scratch_pad.h"

#include <algorithm>
#include <array>

#include "kscrib/entry/key_sets.h"
#include "kscrib/notes/macros.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

void DrawTitle(Screen& screen) {
  const std::string rules(34, '\xCD');
  screen.WriteText(rules + " SCRATCHPAD " + rules, 1, 1, screen.Colour(colour::kNormal));
  screen.WriteText(" ALT-C to Clear ", 16, 1, screen.Colour(colour::kHighlight));
  screen.WriteText(" F10 to Exit ", 67, 1, screen.Colour(colour::kHighlight));
}

// Padded to the full 80 columns, so that a shorter text wipes what the row held before.
void ShowLine(Screen& screen, int n, const std::string& text) {
  std::string shown = text;
  shown.resize(80, ' ');
  screen.WriteText(shown, 1, n + 1, screen.Colour(colour::kNormal));
}

}  // namespace

std::string ScratchPadLine(RecordFile& macros, int n) {
  return MacroRecordText(macros, n, kScratchPadWidth);
}

void WriteScratchPadLine(RecordFile& macros, int n, const std::string& text) {
  WriteMacroRecord(macros, n, text, kScratchPadWidth);
}

void ScratchPad(KeyReader& keys, LineEditor& editor, EntryContext& entry, RecordFile& macros,
                uint8_t& code) {
  Screen& screen = keys.screen();
  const WindowRect kept = screen.popups().OpenPopup();
  entry.scratchPadOpen = true;
  // Kept because the next line overwrites the field colour for as long as the pad runs; it goes
  // back after the loop.
  const uint8_t fieldColour = screen.Colour(colour::kField);
  screen.SetColour(colour::kField, screen.Colour(colour::kNormal));
  screen.machine().crt.SetTextAttr(screen.Colour(colour::kNormal));
  screen.ClearRows(1, 25);
  DrawTitle(screen);
  // Index 0 stays unused, so that index, line and record number are the same.
  std::array<std::string, kScratchPadLines + 1> lines;
  for (int n = 1; n <= kScratchPadLines; ++n) {
    lines[static_cast<size_t>(n)] = ScratchPadLine(macros, n);
    ShowLine(screen, n, lines[static_cast<size_t>(n)]);
  }
  static const KeySet exits = MakeKeySet(
      {code::kEnter, code::kDown, code::kUp, code::kPgDn, code::kPgUp, code::kF10, code::kAltC});
  int n = 1;
  for (;;) {
    std::string& line = lines[static_cast<size_t>(n)];
    std::string ditto;
    uint8_t key = 0;
    editor.EditField(line, ditto, kScratchPadWidth, 1, n + 1, exits, key);
    ShowLine(screen, n, line);
    if (key == code::kF10 || (key == code::kEnter && n == kScratchPadLines)) break;
    if (key == code::kEnter || key == code::kDown) {
      n = n % kScratchPadLines + 1;
    } else if (key == code::kUp) {
      n = n == 1 ? kScratchPadLines : n - 1;
    } else if (key == code::kPgDn) {
      n = kScratchPadLines;
    } else if (key == code::kPgUp) {
      n = 1;
    } else if (key == code::kAltC) {
      screen.machine().speaker.Sound(896);
      screen.machine().Delay(30);
      screen.machine().speaker.NoSound();
      const std::string rules(6, '\xCD');
      // 6 + 22 + 6 + 46 characters fill the 80 columns; column 28 is the blank after the question.
      screen.WriteText(rules + " Clear the Pad (Y/N)? " + rules + Blanks(46), 1, 1,
                       screen.Colour(colour::kNormal));
      screen.GotoCell(28, 1);
      uint8_t answer = 0;
      do {
        answer = keys.ReadCommandCode();
        if (answer == code::kExtended) keys.RefuseExtended(answer);
      } while (answer != 'Y' && answer != 'N' && answer != code::kEsc);
      // The question overwrote the title, so it is redrawn whatever the answer; N and Esc leave
      // the lines as they are.
      DrawTitle(screen);
      if (answer == 'Y') {
        for (int i = 1; i <= kScratchPadLines; ++i) {
          lines[static_cast<size_t>(i)].clear();
          ShowLine(screen, i, "");
          WriteScratchPadLine(macros, i, "");
        }
        n = 1;
      }
    }
  }
  for (int i = 1; i <= kScratchPadLines; ++i) WriteScratchPadLine(macros, i, lines[static_cast<size_t>(i)]);
  screen.SetColour(colour::kField, fieldColour);
  entry.scratchPadOpen = false;
  screen.popups().ClosePopup(kept, code);
}

}  // namespace kscrib
