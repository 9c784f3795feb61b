/*
 * Paints help records from the screens file over the whole display and steps through them by key,
 * after copying the screen, window and cursor so that leaving the viewer can put them back.
 */
#include "kscrib/screen/help_pages.h"

#include "kscrib/storage/fatal.h"

namespace kscrib {

int ShowHelpPage(Screen& screen, int page) {
  ScreenBuffer& work = screen.Buf(Buffer::kWork);
  // A failed read returns before anything is painted, so the display keeps what it showed.
  if (int rc = screen.screensFile().Read(page, work.data()); rc != 0) return rc;
  screen.RestoreScreen(work);
  return 0;
}

void HelpPages(KeyReader& keys, Key& code) {
  Screen& screen = keys.screen();
  auto& video = screen.machine().video;
  ScreenBuffer saved;
  screen.SaveScreen(saved);
  const WindowRect window = screen.CurrentWindow();
  const int col = video.CursorCol(), row = video.CursorRow();
  const uint8_t shapeStart = video.CursorStart(), shapeEnd = video.CursorEnd();

  screen.HideCursor();
  int page = 0;
  for (;;) {
    if (int rc = ShowHelpPage(screen, page); rc != 0) {
      throw FatalIoError(rc, screen.screensFile().Path(), page);
    }
    Key c = keys.ReadCommandCode();
    // Without the cursor-key translation PgUp would stay scan code 73 and end in the beep.
    KeyReader::ReadExtendedCursor(c);
    if (c == 'N' || c == code::kPgDn) {
      page = (page + 1) % kHelpPages;
    } else if (c == 'P' || c == code::kPgUp) {
      // Adding kHelpPages keeps the dividend from going negative: page 0 gives (0 + 6 - 1) % 6 =
      // 5.
      page = (page + kHelpPages - 1) % kHelpPages;
    } else if (c == code::kEsc || c == code::kF10 || c == 'Q' || c == 'D') {
      break;
    } else {
      screen.sound().ErrorBeep();
    }
  }
  screen.RestoreScreen(saved);
  screen.SetWindow(window);
  video.SetCursor(col, row);
  video.SetCursorShape(shapeStart, shapeEnd);
  code = code::kNoOp;
}

}  // namespace kscrib
