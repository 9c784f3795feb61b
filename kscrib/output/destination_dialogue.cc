/*
 * Runs two keyboard loops that change where and how output is printed. The destination loop cycles
 * a number of its own and closes and reopens the channel only once a key other than Ctrl-P accepts
 * it, going round again when the open is refused. The options loop edits width and margin in local
 * copies, fitted and saved on leaving, while the attempts change in the run settings at once.
 */
#include "kscrib/output/destination_dialogue.h"

#include "kscrib/settings/toggles.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib {

void DestinationDialogue(OutputChannel& channel, BackgroundPrinting& background, KeyReader& keys,
                         const std::string& todayStem, uint8_t& code) {
  Screen& screen = keys.screen();
  const uint8_t attr = screen.Colour(colour::kMessageBox);
  screen.popups().OpenMessageBox();
  int shown = channel.Destination();
  bool reopen = false;  // the channel was closed and a refused open must be made good
  for (;;) {
    if (background.Busy()) background.CancelQuestions();
    for (;;) {
      screen.WriteText(Blanks(78), 2, 12, attr);
      screen.WriteCentred("PRINTER output is going to the " + DestinationName(shown, todayStem) +
                              " PRESS A KEY ...",
                          12, attr);
      keys.ReadCommandCode(code);
      if (code == code::kExtended) {
        // An extended key comes as two codes; reading the scan half here keeps it from being taken
        // for the next key.
        keys.ReadScan();
        break;
      }
      if (code != code::Ctrl('P')) break;
      shown = (shown + 1) % destination::kCount;
    }
    // After a refused printer OpenFor has already stored destination 0, so equal numbers alone do
    // not prove that the channel is open.
    if (shown == channel.Destination() && !reopen && channel.IsOpen()) break;
    channel.Close();
    reopen = true;
    if (channel.OpenFor(shown)) break;
  }
  screen.popups().CloseMessageBox(code);
}

// Afterwards width - margin is at least 80: 75 and 10 become 90 and 10, while 85 and 10 become 85
// and 5. The margin cannot turn negative, as it is only recomputed from a width of 80 or more.
void FitWidthToMargin(int& width, int& margin) {
  if (width - margin >= 80) return;
  if (width < 80) {
    width = margin + 80;
  } else {
    margin = width - 80;
  }
}

void ExtraPrinterOptions(KeyReader& keys, Settings& settings, uint8_t& code) {
  Screen& screen = keys.screen();
  screen.rowClock().Stop();
  screen.HideCursor();
  screen.machine().crt.ClrScr();
  screen.WriteText(DoubleRules(80), 1, 1, screen.Colour(colour::kHighlight));
  screen.WriteCentred(" EXTRA PRINTER OPTIONS ", 1, screen.Colour(colour::kNormal));
  const bool readable = settings.loaded();
  int width = settings.geometry().normalWidth;
  int margin = settings.geometry().normalMargin;
  // A reference, unlike the two copies above: each + or - takes effect at once and is not part of
  // what is saved below.
  int& attempts = settings.run().printAttempts;
  int selected = 0;
  screen.WriteText("Use TAB to change selection, or +/- to alter values - any other key exits.", 1,
                   6, screen.Colour(colour::kNormal));
  for (;;) {
    const std::string lines[3] = {
        "Current Normal Columns = " + NumberToText(width) + ".",
        "Current Normal Margin = " + NumberToText(margin) + ".",
        "Maximum attempts to print a character = " + NumberToText(attempts) + "."};
    for (int i = 0; i < 3; ++i) {
      std::string line = lines[i];
      // Padding to the full row wipes the last digit when a number gets shorter, as from 100 to
      // 99.
      line.resize(80, ' ');
      screen.WriteText(line, 1, 2 + i,
                       screen.Colour(i == selected ? colour::kTitle : colour::kHighlight));
    }
    code = keys.ReadCommandCode();
    if (code == 9) {
      selected = (selected + 1) % 3;
    } else if (code == '+') {
      if (selected == 0 && width < 255) ++width;
      if (selected == 1 && margin < 255) ++margin;
      if (selected == 2 && attempts < 999000) attempts += 1000;
    } else if (code == '-') {
      if (selected == 0 && width > 0) --width;
      if (selected == 1 && margin > 0) --margin;
      if (selected == 2 && attempts > 1000) attempts -= 1000;
    } else {
      break;
    }
  }
  keys.EmptyKeyboard(code);
  FitWidthToMargin(width, margin);
  // A disk error outside the storage engine ends the run as a run-time error.
  if (readable) {
    if (int rc = settings.SavePrinterGeometry(width, margin); rc != platform::dos::kOk) {
      throw RunTimeError{rc};
    }
  }
  screen.ShowCursor();
  screen.rowClock().Restart();
}

}  // namespace kscrib
