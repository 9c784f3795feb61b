// The end of a pass of the main loop and of the program: the exit questions, the scratch
// pad, the day files, closing everything, the change of directory and the abort clean-up.
#include <algorithm>
#include <array>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame.h"
#include "kscrib/relationship/record_sort.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib {

void Frame::ExitQuestions(uint8_t& code) {
  screen_.rowClock().Stop();
  machine_.crt.SetTextAttr(screen_.Colour(colour::kNormal));
  machine_.crt.ClrScr();
  screen_.HideCursor();
  // Both questions are asked before anything is stopped or erased.
  const bool stopPrinting = output_.background.ExitStops();
  if (stopPrinting && !output_.background.ExitQuestion(prompts_)) {
    code = code::kNoOp;
    screen_.ShowCursor();
    return;
  }
  uint8_t key = 0;
  prompts_.Prompt("DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS: Y)es, N)o, <ESC>", 5, 13,
                 MakeKeySet({'Y', 'N', code::kEsc}), key);
  if (key == code::kEsc) {
    code = code::kNoOp;
    screen_.ShowCursor();
    session_.restart = true;
    OutputChannelAtRestart();
    return;
  }
  if (stopPrinting) output_.background.StopAtExit();
  // A disk error outside the storage engine ends the run as a run-time error.
  if (int rc = settings_.SaveSettingsBlock(); rc != platform::dos::kOk) throw RunTimeError{rc};
  if (key == 'N') {
    snapshots_.Clear();
  } else if (int rc = SaveScratchPad(); rc != platform::dos::kOk) {
    throw RunTimeError{rc};
  }
  today_.CloseText(true);
  output_.EndPass();
  database_.catalogue().EraseSearchFile();
}

int Frame::SaveScratchPad() {
  if (!today_.TextOpen()) return platform::dos::kOk;
  int rc = platform::dos::kOk;
  int64_t free = 0;
  if (machine_.files.FreeSpace(session_.dataDirectory, &free) == platform::dos::kOk &&
      free > 2100 && database_.IsOpen()) {
    const std::vector<std::string> lines = ScratchPadLines();
    if (!lines.empty()) {
      rc = today_.AppendScratchPad(lines, DoubleRules(20) + " SCRATCH PAD " +
                                              TodayString(machine_.clock.Now()) + " " +
                                              DoubleRules(20));
    }
  }
  today_.CloseText(true);
  return rc;
}

// An end signal (a closed terminal, kill, a logout): the open form has ended already, as F10
// ends it; everything is written and closed without a question or a key.
void Frame::CloseAfterSignal() {
  try {
    if (settings_.loaded()) static_cast<void>(settings_.SaveSettingsBlock());
    today_.CloseText(true);
    output_.EndPass();
    screen_.screensFile().Close();
    database_.catalogue().EraseSearchFile();
    database_.Close();
    EraseSortWorkFile(machine_.files);
  } catch (const ProgramEnd&) {
    // The run is ending already: what cannot be written now is not reported.
  }
  lock_.Release();
}

void Frame::CloseEverything() {
  screen_.WriteText("CLOSING ALL DATA AND INDEX FILES", 24, 13, screen_.Colour(colour::kNormal));
  machine_.Flush();
  screen_.screensFile().Close();
  database_.Close();
  machine_.crt.ClrScr();
}

std::vector<std::string> Frame::ScratchPadLines() {
  std::vector<std::string> lines;
  DataFile& macros = database_.catalogue().data(kMacros);
  std::array<uint8_t, kMacroRecLen> rec{};
  for (int n = 1; n <= 24 && n < macros.Length(); ++n) {
    macros.Get(n, rec.data());
    int len = std::min<int>(rec[0], kMacroRecLen - 1);
    std::string line(reinterpret_cast<const char*>(rec.data() + 1), len);
    if (!Trim(line).empty()) lines.push_back(line);
  }
  return lines;
}

bool Frame::ChangeDriveDirectory() {
  session_.memorySaving = false;
  if (settings_.ForgetDataDirectory() != platform::dos::kOk) {
    machine_.crt.ClrScr();
    screen_.WriteText("UNABLE TO ALTER THE CONFIGURATION FILE. CONSULT YOUR MANUAL.", 10, 12,
                     screen_.Colour(colour::kNormal));
    machine_.Flush();
    return false;
  }
  screen_.WriteText("YOU MAY CHANGE DATA DISKS IF YOU LIKE.", 22, 12, screen_.Colour(colour::kNormal));
  screen_.WriteText("PRESS ANY KEY TO CONTINUE.", 28, 13, screen_.Colour(colour::kNormal));
  uint8_t code = 0;
  keys_.WaitAnyKey(code);
  machine_.crt.ClrScr();
  session_.restart = true;
  return true;
}

void Frame::AbortCleanUp() {
  machine_.crt.ClrScr();
  screen_.WriteText("HALTING THE PROGRAM. CONSULT YOUR MANUAL. PRESS A KEY...", 12, 13,
                   screen_.Colour(colour::kNormal));
  uint8_t code = 0;
  keys_.WaitAnyKey(code);
  output_.background.AbortCleanUp();
  // The run is ending through an error already: what cannot be saved here is not reported
  // again, and the files are closed whatever happened before.
  if (settings_.loaded()) static_cast<void>(settings_.SaveSettingsBlock());
  static_cast<void>(SaveScratchPad());
  screen_.screensFile().Close();
  database_.Close(false);  // the run failed: the files go back to the end of the last form
  lock_.Release();
  EraseSortWorkFile(machine_.files);
}

}  // namespace kscrib
