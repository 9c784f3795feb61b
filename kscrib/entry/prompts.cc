/*
 * Asks a one-line question, reads command codes until an allowed one arrives, and hands special
 * keys to the hot-key dispatcher. An extended key takes two reads, kExtended and then its scan
 * code, so code that accepts the first must see that the second is read too. The key travels by
 * reference: translation or the dispatcher may replace it, and callers act on the value left
 * behind.
 */
#include "kscrib/entry/prompts.h"

#include <string>

#include "kscrib/text/text.h"

namespace kscrib {

void Prompts::Prompt(std::string_view text, int col, int row, const KeySet& allowed,
                     uint8_t& key) {
  Screen& s = keys_.screen();
  const uint8_t attr = s.Colour(colour::kNormal);
  std::string shown = std::string(text) + "? ";
  s.WriteText(shown, col, row, attr);
  const int after = col + static_cast<int>(shown.size());
  // A 13-character text at column 1 gives after = 16, and 65 blanks then fill columns 16 to 80.
  if (after <= 80) s.WriteText(Blanks(81 - after), after, row, attr);
  for (;;) {
    s.GotoCell(after, row);
    key = keys_.ReadCommandCode();
    s.popups().RestoreAlert();
    // An accepted kExtended leaves with its scan code still unread, for PassOn or PassOnRestricted
    // to fetch.
    if (allowed[key]) break;
    if (key == code::kExtended) keys_.ReadScan();  // the scan code is not a key of its own
    s.sound().ErrorBeep();
  }
  if (key >= 'A' && key <= 'Z') {
    s.WriteText(std::string(1, static_cast<char>(key)), after, row, attr);
    s.GotoCell(after + 1, row);
  }
}

void Prompts::PersonSelectPrompt(int col, int row, uint8_t& key) {
  const KeySet hot = HotKeySet();
  const KeySet leave = LeaveKeys();
  // The loop condition sees the key as translation and dispatch left it, so an F10 that arrives as
  // an extended key is dispatched once and then ends the loop.
  do {
    Prompt("Select :  P)erson #,   Q)uit", col, row, PersonSelectionSet(), key);
    if (key == code::kExtended) {
      PassOn(key);
    } else if (hot[key] && key != code::kF10) {
      hotKeys_.Dispatch(key);
    }
  } while (key != 'P' && !leave[key]);
}

void Prompts::RecordPrompt(std::string_view recordText, int row, uint8_t& key) {
  const bool hasRecord = !recordText.empty();
  Prompt(hasRecord ? "Select   :   E)dit,    D)elete,    Q)uit" : "Select   :   A)dd,    Q)uit",
         4, row, RecordPromptSet(hasRecord), key);
  if (hasRecord && key == 'D') {
    key = 'd';
  } else if (key == code::kExtended) {
    PassOn(key);
  } else if (HotKeySet()[key] && key != code::kF10) {
    hotKeys_.Dispatch(key);
  }
}

void Prompts::PassOn(uint8_t& key) {
  if (key != code::kExtended) return;
  key = KeyReader::TranslateCursor(KeyReader::TranslateExtended(keys_.ReadScan()));
  hotKeys_.Dispatch(key);
}

void Prompts::PassOnQuiet(uint8_t& key) {
  PassOn(key);
  key = code::kNoOp;
}

void Prompts::PassOnRestricted(uint8_t& key) {
  if (key == code::kExtended) {
    uint8_t scan = keys_.ReadScan();
    if (RestrictedWindowScans()[scan]) {
      // The raw scan code is dispatched here, not the translated code that PassOn uses.
      key = scan;
      hotKeys_.Dispatch(key);
    } else {
      key = code::kNoOp;
    }
    // Leaves early so that a scan code is not tested a second time as a plain code.
    return;
  }
  // Other plain codes are left as they are, for the caller.
  if (RestrictedWindowCodes()[key]) hotKeys_.Dispatch(key);
}

void Prompts::FlushKeys(uint8_t& key) {
  while (keys_.KeyWaiting()) {
    key = keys_.ReadCommandCode();
    PassOnRestricted(key);
  }
}

void Prompts::ConfirmKey(uint8_t& key) {
  if (PersonSelectionSet()[key]) PassOnRestricted(key);
  if (key == code::kEsc || key == 'D') key = 'Y';
}

void Prompts::DispatchWithScreen(uint8_t& key) {
  Screen& s = keys_.screen();
  auto& video = s.machine().video;
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  const int col = video.CursorCol(), row = video.CursorRow();
  const uint8_t start = video.CursorStart(), end = video.CursorEnd();
  const uint8_t attr = s.machine().crt.TextAttr();
  // The key is not among the things put back: the caller receives whatever the dispatcher left in
  // it.
  hotKeys_.Dispatch(key);
  s.RestoreScreen(saved);
  s.SetWindow(window);
  video.SetCursor(col, row);
  video.SetCursorShape(start, end);
  s.machine().crt.SetTextAttr(attr);
}

}  // namespace kscrib
