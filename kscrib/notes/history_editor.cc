/*
 * Edits one person's history notes on the 80x25 screen, with a paste buffer and, in the split
 * view, a saved screen image below the text. Opening loads the file or resumes a text still in
 * memory; the key loop then hands keys to a handler that changes text_ and passes the resulting
 * change on to be marked and drawn. Leaving the loop writes nothing: the text stays loaded until
 * SaveHistoryNotes is called, which writes a modified text and empties the editor. The paste
 * buffer outlives that and shares one line budget with the text.
 */
#include "kscrib/notes/history_editor.h"

#include <algorithm>
#include <array>

#include "kscrib/entry/key_sets.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kDouble = '\xCD';
constexpr char kBlock = '\xFE';       // the mark of the last line, as shown
constexpr char kSmallDot = '\xFA';    // a trailing space, as shown
constexpr char kModifiedMark = '\x0F';
constexpr uint8_t kBlink = 0x80;
// Lines kept free for the editor's own work (about 400 bytes on the original machine).
constexpr size_t kReserveLines = 4;

// Raw scan codes of the cursor keys, as TranslateExtended leaves them.
constexpr uint8_t kKeyUp = 72, kKeyPgUp = 73, kKeyDown = 80, kShiftTab = 15;

std::string Rules(int n) { return std::string(static_cast<size_t>(n), kDouble); }

// Right-aligned, so Digits(7, 3) is two spaces and a 7 and wipes longer digits left on the screen.
// A value wider than the field is not cut; callers bound it first.
std::string Digits(int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace

// Text and paste buffer count against the same budget. With a budget of 100 and 10 lines in the
// paste buffer, 86 lines of text still fit (86 + 10 + 4 = 100) and 87 do not. A note that was not
// loaded whole counts as full whatever its size, which blocks typing in it.
bool HistoryNotes::OutOfMemory() const {
  return incomplete_ ||
         static_cast<size_t>(text_.LineCount()) + paste_.size() + kReserveLines > budget_;
}

// Beeps as a side effect when it refuses, so call it just at the point where an edit is about to
// happen.
bool HistoryNotes::EditingRefused() {
  if (!OutOfMemory()) return false;
  screen_.sound().ErrorBeep();
  return true;
}

// ---------------------------------------------------------------- opening and leaving

void HistoryNotes::OpenHistoryNotes(PersonRecord& record, int person, uint8_t& code) {
  ScreenBuffer saved;
  screen_.SaveScreen(saved);
  const WindowRect window = screen_.CurrentWindow();
  const bool wasNotes = entry_.notesEditor;
  entry_.notesEditor = true;
  screen_.SetWindow(kWholeScreen);
  screen_.machine().crt.SetTextAttr(screen_.Colour(colour::kPanel));
  screen_.ClearRows(1, 25);
  screen_.ShowCursor();
  DrawTitle();
  // SaveHistoryNotes clears loaded_, so the test below then loads the new person's notes.
  if (loaded_ && person_ != person) {
    // The notes of an edit that never ended: written, without touching this record's bit.
    record_ = nullptr;
    SaveHistoryNotes();
  }
  // Still loaded here means the same person's text from an earlier visit; it is resumed with its
  // changes instead of being read again from disk.
  if (!loaded_) Load(record, person);
  // The pointer is kept after the editor closes, and SaveHistoryNotes updates the record's flag
  // through it, so the record must live until then.
  record_ = &record;
  KeepCursorVisible();
  DrawWindow();
  if (split_) {
    DrawSplitBar(false);
    DrawSnapshotRows();
  }
  code = code::kNoOp;
  Edit(code);
  entry_.notesEditor = wasNotes;
  entry_.indicatorNeedsDrawing = true;
  screen_.RestoreScreen(saved);
  // The window is put back separately, after the screen contents, because the editor switched to
  // the whole screen on entry.
  screen_.SetWindow(window);
}

void HistoryNotes::Load(PersonRecord& record, int person) {
  loaded_ = true;
  modified_ = false;
  person_ = person;
  top_ = 1;
  // The same sum as in OutOfMemory, solved for the text: a budget of 100 with 10 paste lines
  // leaves 86. The comparison comes first because the unsigned subtraction would wrap; a paste
  // buffer that uses up the budget still leaves room for 1 line.
  const size_t room = budget_ > paste_.size() + kReserveLines ? budget_ - paste_.size() - kReserveLines : 1;
  const HistoryLoad load = LoadHistoryFile(opener_, dataDirectory_, person, text_, room);
  // A found file sets the bit in the record; when none is found the bit is left as it was.
  if (load.found) record.flags |= person_flag::kHistoryNote;
  incomplete_ = !load.complete;
  text_.line = 1;
  text_.col = 1;
}

// Writes the text if it was modified, then drops it in every case. Returns whether a text was
// loaded, not whether it was written; a failed write is reported on the screen instead. Cancelling
// also ends here, with modified_ already cleared by Leave.
bool HistoryNotes::SaveHistoryNotes() {
  if (!loaded_) return false;
  // A partly loaded text must not replace the file, or the lines that did not fit would be lost. A
  // read-only database is not written either.
  if (incomplete_ || (hooks_.readOnly && hooks_.readOnly())) modified_ = false;
  HistorySave saved;
  if (modified_) {
    saved = WriteHistoryFile(opener_, dataDirectory_, person_, text_);
    // The flag follows the file just when the write succeeded. With no record attached, the file
    // is written and the flag is left alone.
    if (saved.code == 0 && record_ != nullptr) {
      if (text_.Empty()) {
        record_->flags &= static_cast<uint16_t>(~person_flag::kHistoryNote);
      } else {
        record_->flags |= person_flag::kHistoryNote;
      }
    }
  }
  // The text never stays loaded for the next person, whatever happened.
  text_.Reset();
  loaded_ = modified_ = incomplete_ = false;
  record_ = nullptr;
  person_ = 0;
  top_ = 1;
  LeaveSplitView();
  // Shown after the state is cleared, from the local result, so the wait for a key happens with no
  // text loaded.
  if (saved.code != 0) ShowSaveFailure(saved);
  return true;
}

void HistoryNotes::ShowSaveFailure(const HistorySave& failed) {
  std::string where;
  if (!failed.keptIn.empty()) {
    // Keeps the last directory and the file name to save space: /data/HISTORY/X.TMP becomes
    // HISTORY/X.TMP. A path with a single directory, such as HISTORY/X.TMP, has no second slash
    // and is shown whole.
    const size_t slash = failed.keptIn.rfind('/', failed.keptIn.rfind('/') - 1);
    where = " THE TEXT IS IN " + failed.keptIn.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
  }
  const std::string line =
      "NOTES NOT SAVED (DOS ERROR " + std::to_string(failed.code) + ")." + where + " Press a key ...";
  screen_.sound().ErrorBeep();
  screen_.popups().OpenMessageBox();
  screen_.WriteCentred(line.substr(0, 78), 12, screen_.Colour(colour::kMessageBox));
  uint8_t code = 0;
  keys_.WaitAnyKey(code);
  screen_.popups().CloseMessageBox(code);
}

// Returns true when the editor may close. The code is 'C' after a cancel, which tells the caller
// to drop the text through SaveHistoryNotes, and kNoOp otherwise. An unmodified text closes
// without the question.
bool HistoryNotes::Leave(uint8_t& code) {
  if (modified_ && !incomplete_) {
    const std::string prompt = "Select  :  E)dit,    C)ancel changes,    Q)uit";
    for (;;) {
      screen_.WriteText(prompt + Blanks(80 - static_cast<int>(prompt.size())), 1, 1,
                        screen_.Colour(colour::kNormal));
      screen_.GotoCell(static_cast<int>(prompt.size()) + 2, 1);
      uint8_t k = keys_.ReadCommandCode();
      if (k == code::kExtended) {
        k = KeyReader::TranslateExtended(keys_.ReadScan());
        if (k != code::kF10) {
          hotKeys_.Dispatch(k);  // hot keys work while the question waits
          continue;
        }
      } else if (IsCtrlCode(k)) {
        hotKeys_.Dispatch(k);
        continue;
      }
      if (k == 'E') {
        // The question was written over the title row, so the screen is drawn again before editing
        // goes on.
        RedrawAll();
        return false;
      }
      if (k == 'C') {
        // With the mark cleared, the later SaveHistoryNotes discards the text and leaves the file
        // untouched.
        modified_ = false;
        code = 'C';
        return true;
      }
      // Quit leaves modified_ set and the text loaded; the changes reach the disk when
      // SaveHistoryNotes is next called.
      if (k == 'Q' || k == code::kEsc || k == code::kF10) break;
    }
  }
  code = code::kNoOp;
  return true;
}

// ---------------------------------------------------------------- the key loop

void HistoryNotes::Edit(uint8_t& code) {
  for (;;) {
    // Skipped while keys are queued, so that fast typing or a held key is not slowed by redrawing
    // the status.
    if (!keys_.KeyWaiting()) DrawStatus();
    // Text row 1 is screen row 2, under the title. The column can lie past the last one shown, so
    // the cursor is held at the edge.
    screen_.GotoCell(std::min(text_.col, kNoteColumns), text_.line - top_ + 2);
    uint8_t k = keys_.ReadFieldKey();
    const bool extended = k == code::kExtended;
    if (extended) k = KeyReader::TranslateExtended(keys_.ReadScan());
    if (screen_.popups().HelpBoxShown()) screen_.popups().RemoveHelpBox();
    // Leave runs just for a key that asks to leave, and answering E)dit there keeps the loop
    // going.
    if (HandleKey(k, extended) && Leave(code)) return;
    if (!OutOfMemory()) DrawInsertIndicator();
  }
}

// Does one round of the key loop for a key supplied by the caller. It returns true when the key
// asks to leave, but does not put the save question itself.
bool HistoryNotes::Press(uint8_t key, bool extended) {
  const bool leave = HandleKey(key, extended);
  if (!OutOfMemory()) DrawInsertIndicator();
  if (!keys_.KeyWaiting()) DrawStatus();
  screen_.GotoCell(std::min(text_.col, kNoteColumns), text_.line - top_ + 2);
  return leave;
}

// Returns true for Esc and F10, the requests to leave, and false for the rest. Extended codes have
// their own switch, since the same number means a different key there.
bool HistoryNotes::HandleKey(uint8_t k, bool extended) {
  const auto moved = [this](bool window) {
    if (KeepCursorVisible() || window) DrawWindow();
  };
  if (!extended) {
    switch (k) {
      case code::kEsc:
        return true;
      case code::kEnter:
        if (!EditingRefused()) {
          Apply(text_.Enter());
          DrawWindow();
        }
        return false;
      case code::kBackspace:
      case code::kRubout:
        if (!EditingRefused()) Apply(text_.Backspace());
        return false;
      case code::kTab: {
        if (EditingRefused()) return false;
        // Tab stops are columns 1, 9, 17 and so on: from column 1 or 8 the next is 9, from column
        // 9 it is 17.
        const int stop = ((text_.col - 1) / 8 + 1) * 8 + 1;
        if (entry_.insertMode) {
          const int line = text_.line;
          // In insert mode the tab is made of spaces. Typing one may wrap to another line, where
          // the stop no longer applies, so a change of line ends the loop, as does reaching the
          // last column.
          while (text_.line == line && text_.col < stop && text_.col < kNoteColumns) {
            Apply(text_.Type(' ', true));
          }
        } else {
          // In overwrite mode the tab just moves the cursor and leaves the text unchanged; a stop
          // beyond the edge goes back to column 1.
          text_.col = stop > kNoteColumns ? 1 : stop;
          text_.ClampColumn();
        }
        return false;
      }
      case code::kCtrlEnter:
        Macro();
        return false;
      case code::kCtrlS:
        ToggleSplitView();
        return false;
      default:
        break;
    }
    if (LineEditor::Typable(k)) {
      if (!EditingRefused()) {
        // Alt-4 and Alt-6 enter the characters « and » of code page 437.
        const char ch = k == code::kAlt4 ? '\xAE' : k == code::kAlt6 ? '\xAF' : static_cast<char>(k);
        Apply(text_.Type(ch, entry_.insertMode));
      }
      return false;
    }
    if (IsCtrlCode(k)) {
      hotKeys_.Dispatch(k);
      // A hot key may have drawn over the editor or changed the snapshot of the split view, so
      // everything is drawn again.
      RedrawAll();
    }
    return false;
  }
  switch (k) {
    case code::kF10:
      return true;
    case kKeyUp: text_.Up(); moved(false); break;
    case kKeyDown: text_.Down(); moved(false); break;
    case code::kLeft: text_.Left(); moved(false); break;
    case code::kRight: text_.Right(); moved(false); break;
    case code::kHome: text_.Home(); break;
    case code::kEnd: text_.End(); break;
    case code::kCtrlLeft: text_.WordLeft(); moved(true); break;
    case code::kCtrlRight: text_.WordRight(); moved(true); break;
    case kKeyPgUp: PageUp(); break;
    case code::kPgDn: PageDown(); break;
    case code::kCtrlHome:
      text_.line = 1;
      text_.col = 1;
      top_ = 1;
      DrawWindow();
      break;
    case code::kCtrlEnd:
      text_.line = text_.LineCount();
      // The column is that of the last stored character, at least 1 for an empty line.
      text_.col = std::max(1, static_cast<int>(text_.Line(text_.line).size()));
      top_ = std::max(1, text_.LineCount() - Rows() + 1);
      DrawWindow();
      break;
    case code::kCtrlPgUp:
      text_.line = top_;
      text_.clampColumn = true;
      DrawWindow();
      break;
    case code::kCtrlPgDn:
      text_.line = std::min(top_ + Rows() - 1, text_.LineCount());
      text_.clampColumn = true;
      DrawWindow();
      break;
    case code::kDel:
      if (!EditingRefused()) Apply(text_.Delete());
      break;
    case code::kAltC: Cut(); break;
    case code::kAltP: Paste(); break;
    case code::kAltO: SendPasteBuffer(); break;
    case code::kAltF:
    case code::kAltA:
      screen_.popups().ShowHelpBox(k == code::kAltF ? 1 : 2, text_.line - top_ + 2);
      break;
    case kShiftTab:
      if (split_) SnapshotSide();
      break;
    default: {
      uint8_t c = k;
      hotKeys_.Dispatch(c);
      RedrawAll();
      break;
    }
  }
  return false;
}

// Every edit that yields a NoteChange from typing or deleting comes through here to set the
// modified mark. A first line of 0 means that nothing changed, so neither the mark nor the screen
// is touched.
void HistoryNotes::Apply(const NoteChange& change) {
  if (change.first == 0) return;
  modified_ = true;
  if (KeepCursorVisible() || !change.SameShape()) {
    const int from = change.SameShape() ? top_ : std::max(top_, change.first);
    for (int n = from; n < top_ + Rows(); ++n) DrawLine(n);
    return;
  }
  for (int n = change.first; n < change.first + change.newCount; ++n) DrawLine(n);
}

void HistoryNotes::PageUp() {
  if (text_.line == 1) return;
  const int step = Rows() - 1;
  if (top_ > step) {
    top_ -= step;
    text_.line -= step;
  } else if (top_ == 1) {
    text_.line = 1;
  } else {
    text_.line -= top_ - 1;
    top_ = 1;
  }
  text_.clampColumn = true;
  DrawWindow();
}

void HistoryNotes::PageDown() {
  const int count = text_.LineCount();
  if (top_ == count) return;
  const int step = Rows() - 1;
  if (count - top_ + 1 > Rows()) {
    top_ += step;
    text_.line = std::min(text_.line + step, count);
  } else {
    text_.line = count;
    top_ = count;
  }
  text_.clampColumn = true;
  DrawWindow();
}

// ---------------------------------------------------------------- drawing

void HistoryNotes::DrawInsertIndicator() {
  // Both texts are 12 characters long, so either one covers the other.
  screen_.WriteText(entry_.insertMode ? Rules(1) + " Insert " + Rules(3) : Rules(1) + " Overwrite ",
                    1, 1, screen_.Colour(colour::kHighlight));
  entry_.indicatorNeedsDrawing = false;
}

void HistoryNotes::DrawTitle() {
  DrawInsertIndicator();
  const uint8_t bar = screen_.Colour(colour::kHighlight);
  screen_.WriteText(Rules(20), 13, 1, bar);
  screen_.WriteText(" HISTORY NOTES ", 33, 1, screen_.Colour(colour::kNormal));
  screen_.WriteText(Rules(1) + " F10 to Exit " + Rules(1) + " Line:    Col:   " + Rules(1), 48, 1,
                    bar);
}

void HistoryNotes::DrawStatus() {
  if (OutOfMemory()) {
    screen_.WriteText(" No More Space Available ", 2, 1, screen_.Colour(colour::kNotice));
  } else {
    DrawInsertIndicator();
    // Clears the end of the space warning, which runs to column 26, beyond the 12 columns of the
    // insert indicator.
    screen_.WriteText(Rules(20), 13, 1, screen_.Colour(colour::kHighlight));
  }
  const uint8_t normal = screen_.Colour(colour::kNormal);
  screen_.WriteText(Digits(text_.line % 1000, 3), 69, 1, normal);
  screen_.WriteText(Digits(std::min(text_.col, 99), 2), 77, 1, normal);
  if (modified_) {
    screen_.WriteText(std::string(1, kModifiedMark), 80, 1, screen_.Colour(colour::kNotice));
  } else {
    screen_.WriteText(Rules(1), 80, 1, screen_.Colour(colour::kHighlight));
  }
}

void HistoryNotes::DrawLine(int n) {
  const int row = n - top_ + 2;
  // Lines outside the window are ignored, so callers may pass a range that runs beyond it.
  if (row < 2 || row > Rows() + 1) return;
  std::string shown;
  if (n <= text_.LineCount()) {
    shown = text_.Line(n).substr(0, kNoteColumns);
    // These marks go into the copy for the screen; text_ keeps its space and paragraph mark.
    if (!shown.empty() && shown.back() == ' ') shown.back() = kSmallDot;
    if (!shown.empty() && shown.back() == kParagraphMark && n == text_.LineCount()) {
      shown.back() = kBlock;
    }
  }
  // Pads to the full width, which wipes older text from the row. Lines past the end of the note
  // become blank rows this way.
  shown.resize(kNoteColumns, ' ');
  screen_.WriteText(shown, 1, row, screen_.Colour(colour::kPanel));
}

void HistoryNotes::RedrawAll() {
  DrawTitle();
  DrawWindow();
  if (split_) {
    DrawSplitBar(false);
    DrawSnapshotRows();
  }
}

void HistoryNotes::DrawWindow() {
  KeepCursorVisible();
  for (int n = top_; n < top_ + Rows(); ++n) DrawLine(n);
}

bool HistoryNotes::KeepCursorVisible() {
  const int before = top_;
  top_ = std::clamp(top_, std::max(1, text_.line - Rows() + 1), text_.line);
  return top_ != before;
}

void HistoryNotes::DrawSplitBar(bool inSnapshot) {
  const uint8_t attr = screen_.Colour(colour::kNormal);
  if (inSnapshot) {
    screen_.WriteText("**" + std::string(" F10 to Exit ") + std::string(65, '*'), 1, 12, attr);
    screen_.PaintAttributes(13, 3, 12, static_cast<uint8_t>(attr | kBlink));
    return;
  }
  const std::string blocks(2, kBlock);
  screen_.WriteText(blocks + " SNAPSHOT " + blocks, 1, 12, static_cast<uint8_t>(attr | kBlink));
  // The label above takes columns 1 to 14, and these 66 characters fill the row up to column 80.
  std::string bar = blocks + " Shift-TAB switches to snapshot ";
  bar.resize(66, kBlock);
  screen_.WriteText(bar, 15, 12, attr);
}

void HistoryNotes::DrawSnapshotRows() {
  if (!image_) return;
  // Shows 13 of the image's 25 rows on screen rows 13 to 25. snapFirst_ must stay within 1 to 13,
  // as 13 + 12 reaches the last row.
  for (int r = 0; r < 13; ++r) {
    screen_.PutCells(image_->data() + Screen::Offset(1, snapFirst_ + r), Screen::Offset(1, 13 + r),
                     80);
  }
}

// ---------------------------------------------------------------- cut, paste, output

void HistoryNotes::Cut() {
  // A text that is merely full may be cut: the cut lines replace the old paste buffer, which can
  // free room.
  if (incomplete_) {
    screen_.sound().ErrorBeep();
    return;
  }
  const int first = text_.line;
  int last = first;
  text_.col = 1;
  // The window is drawn first to take the highlight off lines that have just left the selection.
  const auto paint = [&] {
    DrawWindow();
    for (int n = first; n <= last; ++n) {
      screen_.PaintAttributes(80, 1, n - top_ + 2, screen_.Colour(colour::kNormal));
    }
  };
  for (;;) {
    paint();
    screen_.GotoCell(1, last - top_ + 2);
    uint8_t k = keys_.ReadCommandCode();
    const bool extended = k == code::kExtended;
    if (extended) k = KeyReader::TranslateExtended(keys_.ReadScan());
    if (!extended && k == code::kEsc) {
      DrawWindow();
      return;
    }
    if (!extended && k == code::kEnter) break;
    if (!extended) continue;
    if (k == kKeyDown) {
      if (last - top_ < Rows() - 3 && last < text_.LineCount()) ++last;
    } else if (k == code::kPgDn) {
      while (last - top_ < Rows() - 1 && last < text_.LineCount()) ++last;
    } else if (k == kKeyUp) {
      if (last > first) --last;
    } else if (k == kKeyPgUp) {
      last = first;
    }
  }
  NoteChange change;
  paste_ = text_.CutLines(first, last, &change);
  modified_ = true;
  if (top_ > text_.LineCount()) top_ = std::max(1, text_.LineCount() - 24);
  if (text_.line < top_) top_ = text_.line;
  DrawWindow();
}

void HistoryNotes::Paste() {
  if (paste_.empty() || incomplete_) {
    screen_.sound().ErrorBeep();
    return;
  }
  if (EditingRefused()) return;
  text_.col = 1;
  ScreenBuffer saved;
  screen_.SaveScreen(saved);
  const uint8_t frame = screen_.Colour(colour::kNormal);
  const uint8_t body = screen_.Colour(colour::kPanel);
  screen_.machine().crt.SetTextAttr(body);
  screen_.ClearRows(1, 25);
  const std::string dashes(8, '\xC4');
  screen_.WriteText("\xDA" + dashes + " <CR> to Paste " + dashes + " PASTE CONTENTS " + dashes +
                        " <ESC> to Exit " + dashes + "\xBF",
                    1, 1, frame);
  // Rows 2 to 25 hold 24 lines of preview; the closing rule is drawn when 23 or fewer leave a row
  // for it. Longer buffers are still pasted whole.
  const int shown = std::min<int>(static_cast<int>(paste_.size()), 24);
  for (int i = 0; i < shown; ++i) {
    std::string l = NoteText::FileForm(paste_[static_cast<size_t>(i)]).substr(0, kNoteColumns);
    screen_.WriteText(l, 1, i + 2, body);
  }
  if (shown + 2 <= 25) {
    const std::string rule(31, '\xC4');
    screen_.WriteText("\xC0" + rule + " PASTE CONTENTS " + rule + "\xD9", 1, shown + 2, frame);
  }
  bool paste = false;
  for (;;) {
    uint8_t k = keys_.ReadCommandCode();
    if (k == code::kExtended) {
      k = KeyReader::TranslateExtended(keys_.ReadScan());
      if (k == code::kF10 || k == code::kAltP) {
        paste = true;
        break;
      }
      continue;
    }
    if (k == code::kEnter || k == 'P') {
      paste = true;
      break;
    }
    if (k == code::kEsc || k == 'Q') break;
  }
  screen_.RestoreScreen(saved);
  if (!paste) return;
  std::vector<std::string> lines;
  // Counts the paste lines twice, once in the text and once in the kept buffer. With a budget of
  // 100 and 60 lines of text, 15 paste lines are copied (94), but 20 would need 104, so they are
  // moved and the buffer is left empty.
  if (static_cast<size_t>(text_.LineCount()) + 2 * paste_.size() + kReserveLines <= budget_) {
    lines = paste_;  // a copy: the same lines can be pasted again
  } else {
    lines.swap(paste_);
  }
  const int keepTop = top_;
  const NoteChange change = text_.InsertLines(lines);
  modified_ = true;
  top_ = keepTop;
  if (change.first != 0) DrawWindow();
}

void HistoryNotes::SendPasteBuffer() {
  if (paste_.empty()) {
    screen_.sound().ErrorBeep();
    return;
  }
  // Three rows of 80 cells at two bytes a cell, enough to put back what the question box covers.
  std::array<uint8_t, 480> rows{};
  screen_.ReadCells(Screen::Offset(1, 11), rows.data(), 240);
  const uint8_t frame = screen_.Colour(colour::kFrame);
  screen_.WriteText("\xDA" + std::string(78, '\xC4') + "\xBF", 1, 11, frame);
  screen_.WriteText("\xB3" + Blanks(78) + "\xB3", 1, 12, frame);
  screen_.WriteText("\xC0" + std::string(78, '\xC4') + "\xD9", 1, 13, frame);
  screen_.WriteCentred("Do you wish to send the PASTE BUFFER to the Output (Y/N)? ", 12, frame);
  uint8_t k = 0;
  for (;;) {
    k = keys_.ReadCommandCode();
    if (k == code::kExtended) {
      if (KeyReader::TranslateExtended(keys_.ReadScan()) != code::kF10) continue;
      k = 'Y';
    }
    if (k == code::kEnter || k == code::kEsc || k == 'N' || k == 'Y') break;
  }
  if (k == code::kEnter || k == 'Y') {
    screen_.WriteText(Blanks(78), 2, 12, frame);
    screen_.WriteCentred("One moment please ...", 12, frame);
    // Brings the message to the screen before the output hook starts its work.
    screen_.machine().Flush();
    std::vector<std::string> lines;
    lines.reserve(paste_.size());
    for (const std::string& l : paste_) lines.push_back(NoteText::FileForm(l));
    if (hooks_.sendToOutput) hooks_.sendToOutput(lines);
  }
  screen_.PutCells(rows.data(), Screen::Offset(1, 11), 240);
}

void HistoryNotes::Macro() {
  if (!hooks_.pickMacro) return;
  int col = std::min(text_.col, kNoteColumns);
  const std::optional<std::string> macro =
      hooks_.pickMacro(NoteText::FileForm(text_.Line(text_.line)), col, text_.line - top_ + 2);
  // The picker may have moved the cursor in the line, and its column is taken over even when no
  // macro was chosen.
  text_.col = std::max(1, col);
  RedrawAll();
  // The order matters: the beep for a full note comes just when there is a macro to type.
  if (!macro || EditingRefused()) return;
  for (const char ch : *macro) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c < code::kFirstPrintable || c == code::kRubout) continue;  // a line cannot hold it
    Apply(text_.Type(ch, entry_.insertMode));
  }
}

// ---------------------------------------------------------------- the split view

void HistoryNotes::LeaveSplitView() {
  split_ = false;
  image_.reset();
}

void HistoryNotes::ShowInSplitView(int record) {
  if (!split_ || !hooks_.readSnapshot) return;
  ScreenBuffer image;
  // Read into a local first, so a failed read keeps the picture shown so far. The new one appears
  // at the next redraw.
  if (!hooks_.readSnapshot(record, image)) return;
  image_ = image;
  splitRecord_ = record;
  snapFirst_ = 1;
}

void HistoryNotes::ToggleSplitView() {
  const int record = hooks_.currentSnapshot ? hooks_.currentSnapshot() : 0;
  // With no current snapshot the key does nothing; a snapshot that cannot be read beeps instead.
  if (!split_ && (record == 0 || !hooks_.readSnapshot)) return;
  screen_.machine().crt.SetTextAttr(screen_.Colour(colour::kPanel));
  if (!split_) {
    ScreenBuffer image;
    if (!hooks_.readSnapshot(record, image)) {
      screen_.sound().ErrorBeep();
      return;
    }
    if (text_.line - top_ > 9) top_ += 10;
    split_ = true;
    image_ = image;
    splitRecord_ = record;
    snapFirst_ = 1;
    screen_.ClearRows(12, 25);
    DrawSplitBar(false);
    DrawSnapshotRows();
  } else {
    LeaveSplitView();
    screen_.ClearRows(12, 25);
  }
  DrawWindow();
}

// Works on the picture alone and must be entered with the split view on. The text is not changed,
// but Alt-C replaces the paste buffer with rows of the picture.
void HistoryNotes::SnapshotSide() {
  int cursor = 1;  // the row of the shown part, 1..13
  for (;;) {
    DrawSplitBar(true);
    DrawSnapshotRows();
    screen_.PaintAttributes(80, 1, 12 + cursor, screen_.Colour(colour::kNormal));
    screen_.GotoCell(1, 12 + cursor);
    uint8_t k = keys_.ReadCommandCode();
    const bool extended = k == code::kExtended;
    if (extended) k = KeyReader::TranslateExtended(keys_.ReadScan());
    if (!extended) {
      if (k == code::kEsc || k == 'Q' || k == code::kCtrlS) break;
      continue;
    }
    if (k == code::kF10 || k == kShiftTab) break;
    if (k == kKeyUp) {
      if (cursor > 1) {
        --cursor;
      } else if (snapFirst_ > 1) {
        --snapFirst_;
      }
    } else if (k == kKeyDown) {
      if (cursor < 13) {
        // The cursor moves to the last shown row first, and then the picture scrolls under it.
        ++cursor;
      } else if (snapFirst_ < 13) {
        ++snapFirst_;
      }
    } else if (k == kKeyPgUp) {
      snapFirst_ = 1;
    } else if (k == code::kPgDn) {
      snapFirst_ = 13;
    } else if (k == code::kCtrlHome) {
      snapFirst_ = 1;
      cursor = 1;
    } else if (k == code::kCtrlEnd) {
      snapFirst_ = 13;
      cursor = 13;
    } else if (k == code::kAltC) {
      // The selection grows down from the cursor within the 13 shown rows and does not scroll.
      // Enter or Esc ends it and returns to moving about in the picture.
      int last = cursor;
      for (;;) {
        DrawSnapshotRows();
        for (int r = cursor; r <= last; ++r) {
          screen_.PaintAttributes(80, 1, 12 + r, screen_.Colour(colour::kNormal));
        }
        uint8_t m = keys_.ReadCommandCode();
        const bool ext = m == code::kExtended;
        if (ext) m = KeyReader::TranslateExtended(keys_.ReadScan());
        if (!ext && m == code::kEsc) break;
        if (!ext && m == code::kEnter) {
          paste_.clear();
          for (int r = cursor; r <= last; ++r) {
            // Turns a shown row into an image row: with snapFirst_ 5, shown row 3 is image row 7.
            const uint8_t* cells = image_->data() + Screen::Offset(1, snapFirst_ + r - 1);
            std::string l;
            for (int c = 0; c < 79; ++c) {
              // A cell is a character byte followed by its attribute, hence the step of 2.
              char ch = static_cast<char>(cells[2 * c]);
              // The editor's own marks become spaces, as a copied paragraph mark would otherwise
              // count as a real one in the text.
              if (ch == kParagraphMark || ch == kSmallDot || ch == kBlock || ch == '\0') ch = ' ';
              l += ch;
            }
            paste_.push_back(l + ' ');
          }
          break;
        }
        if (!ext) continue;
        if (m == kKeyDown && last < 13) ++last;
        if (m == kKeyUp && last > cursor) --last;
        if (m == kKeyPgUp) last = cursor;
        if (m == code::kPgDn) last = 13;
      }
    }
  }
  DrawSplitBar(false);
  DrawSnapshotRows();
}

}  // namespace kscrib
