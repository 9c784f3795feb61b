/*
 * Puts the questions and messages of opening a database on the screen, which it reaches through
 * the key reader. Questions come back as a bool, true only for Y. Messages either wait for a key
 * or flush the output and return at once. The decisions stay with the caller, and forgetting the
 * data directory is handed to a callback.
 */
#include "kscrib/frame/database_dialogue.h"

#include "kscrib/frame/day_files.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {
platform::Crt& Crt(KeyReader& keys) { return keys.screen().machine().crt; }
}  // namespace

// The key starts at 0 and only Y and N are in the set, so whatever is not a Y counts as no.
bool DatabaseDialogue::YesNo(const std::string& question, int col, int row) {
  uint8_t key = 0;
  prompts_.Prompt(question, col, row, MakeKeySet({'Y', 'N'}), key);
  return key == 'Y';
}

// The line added when the files are only missing.
constexpr const char* kRecoverLine =
    "The missing files can be made: run kscrutil recover on this data directory.";

void DatabaseDialogue::EarlierVersion(bool recoverable) {
  platform::Crt& crt = Crt(keys_);
  crt.SetTextAttr(15);
  crt.ClrScr();
  crt.GotoXY(1, 11);
  crt.Write("\a\a");
  crt.WriteLn("These data files were created by an earlier version of THE KINSCRIBE. You");
  crt.WriteLn("will need to run the CONVERT option in the KSCRUTIL PROGRAM before continuing.");
  crt.WriteLn("Be sure your KSCRUTIL PROGRAM is for the B.xx Versions, not the A.xx Versions.");
  crt.WriteLn("This new version you've got your hands on is LOADED - you're in for a treat!!!");
  // Missing files, not files of another layout: the repair tool makes them and their indexes.
  if (recoverable) crt.WriteLn(kRecoverLine);
  // No key is awaited after this text, so it is flushed here before control goes back.
  keys_.screen().machine().Flush();
}

bool DatabaseDialogue::CreateNewFiles() {
  Crt(keys_).Write("\a\a");
  bool yes = YesNo("DATA AND/OR INDEX FILES ARE MISSING!!!  CREATE NEW FILES (Y/N)", 8, 23);
  // A yes leaves the question on the screen for the caller to write over; only a no clears it.
  if (!yes) Crt(keys_).ClrScr();
  return yes;
}

bool DatabaseDialogue::ConfirmOverwrite() {
  Screen& screen = keys_.screen();
  // The delay leaves what is already on the screen in view before rows 23 to 25 are cleared for
  // the warning and the question.
  screen.machine().Delay(1000);
  screen.machine().crt.SetTextAttr(screen.Colour(colour::kNormal));
  screen.ClearRows(23, 25);
  Crt(keys_).Write("\a\a");
  screen.WriteCentred("ALL OF THE KINSCRIBE DATA FILES IN THIS DIRECTORY WILL BE OVERWRITTEN !!!",
                      24, screen.Colour(colour::kNormal));
  bool yes = YesNo("DO YOU WISH TO CREATE NEW FILES NOW (Y/N)", 20, 25);
  if (!yes) screen.machine().crt.ClrScr();
  return yes;
}

void DatabaseDialogue::FilesSaved(const std::string& folder) {
  Screen& screen = keys_.screen();
  screen.machine().crt.SetTextAttr(screen.Colour(colour::kNormal));
  screen.ClearRows(23, 25);
  screen.WriteCentred("THE FILES THAT WERE HERE ARE KEPT IN", 23, screen.Colour(colour::kNormal));
  // FitToRow keeps the name within the 80 columns of its row; a longer one is cut in the middle.
  screen.WriteCentred(FitToRow(folder), 24, screen.Colour(colour::kHighlight));
  screen.WriteCentred("PRESS A KEY ...", 25, screen.Colour(colour::kNormal));
  uint8_t code = 0;
  keys_.WaitAnyKey(code);
}

// Only reports, in the rows FilesSaved uses. The caller must have stopped before any write for the
// last row to be true.
void DatabaseDialogue::CannotSaveFiles(const std::string& folder) {
  Screen& screen = keys_.screen();
  screen.ClearRows(23, 25);
  screen.WriteCentred("THE EXISTING FILES COULD NOT BE COPIED TO", 23, screen.Colour(colour::kError));
  screen.WriteCentred(FitToRow(folder), 24, screen.Colour(colour::kError));
  screen.WriteCentred("NOTHING WAS OVERWRITTEN. PRESS A KEY ...", 25, screen.Colour(colour::kError));
  uint8_t code = 0;
  keys_.WaitAnyKey(code);
}

void DatabaseDialogue::ForgetDataDirectory() {
  // The callback may be empty, and calling an empty std::function would throw.
  if (forget_) forget_();
}

void DatabaseDialogue::Failure(const std::string& line) {
  Screen& screen = keys_.screen();
  // The text sends the user out of the program, so the cursor is turned on again first.
  screen.ShowCursor();
  screen.machine().crt.ClrScr();
  Crt(keys_).Write("\a\a\a");
  screen.WriteCentred(line, 12, screen.Colour(colour::kNormal));
  screen.WriteCentred("CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.", 13,
                      screen.Colour(colour::kNormal));
  screen.machine().Flush();
}

void DatabaseDialogue::CannotCreateHistory() {
  Failure("UNABLE TO CREATE THE HISTORY SUBDIRECTORY. CONSULT YOUR MANUAL.");
}

void DatabaseDialogue::CannotCreateFiles() {
  Failure("UNABLE TO CREATE THE DATA AND INDEX FILES. CONSULT YOUR MANUAL.");
}

}  // namespace kscrib
