// The end of a pass of the main loop and of the program: the exit questions, the scratch
// pad, the day files, closing everything, the change of directory and the abort clean-up.
#include <algorithm>
#include <array>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame.h"
#include "kscrib/screen/text.h"
#include "platform/dos_error.h"

namespace kscrib {

void Frame::ExitQuestions(uint8_t& code) {
  screen.ClockStop();
  machine.crt.SetTextAttr(screen.Colour(colour::kNormal));
  machine.crt.ClrScr();
  screen.HideCursor();
  // Both questions are asked before anything is stopped or erased.
  const bool stopPrinting = output.background.ExitStops();
  if (stopPrinting && !output.background.ExitQuestion(prompts)) {
    code = code::kNoOp;
    screen.ShowCursor();
    return;
  }
  uint8_t key = 0;
  prompts.Prompt("DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS: Y)es, N)o, <ESC>", 5, 13,
                 MakeKeySet({'Y', 'N', code::kEsc}), key);
  if (key == code::kEsc) {
    code = code::kNoOp;
    screen.ShowCursor();
    restart = true;
    OutputChannelAtRestart();
    return;
  }
  if (stopPrinting) output.background.StopAtExit();
  settings.SaveSettingsBlock();
  if (key == 'N') {
    screen.screensFile().Truncate(ScreensFile::kInstalledRecords);
  } else {
    SaveScratchPad(true);
  }
  if (todayText.handle != platform::kNoHandle) opener.Close(todayText);
  output.EndPass();
  catalogue.EraseSearchFile();
  EraseUnusedDayFiles();
}

void Frame::SaveScratchPad(bool alwaysClose) {
  if (todayText.handle == platform::kNoHandle) return;
  bool wrote = false;
  int64_t free = 0;
  if (machine.files.FreeSpace(dataDirectory, &free) == platform::dos::kOk && free > 2100 &&
      databaseOpen) {
    std::vector<std::string> lines = ScratchPadLines();
    if (!lines.empty()) {
      const std::string heading = DoubleRules(20) + " SCRATCH PAD " + TodayString(machine.clock.Now()) +
                                  " " + DoubleRules(20);
      opener.WriteLine(todayText, heading);
      for (const std::string& l : lines) opener.WriteLine(todayText, l);
      opener.WriteLine(todayText, heading);
      wrote = true;
      keepTodayText = true;
      scratchPadSaved = true;
    }
  }
  if (alwaysClose) {
    opener.Close(todayText);
    if (!wrote && !keepTodayText) machine.files.Erase(todayText.name);
  }
}

// Today's text file is kept when it existed before this run or received something in it.
void Frame::EraseUnusedDayFiles() {
  if (!keepTodayText && !scratchPadSaved) machine.files.Erase(dataDirectory + todayStem + ".TXT");
}

void Frame::CloseEverything() {
  screen.WriteText("CLOSING ALL DATA AND INDEX FILES", 24, 13, screen.Colour(colour::kNormal));
  machine.Flush();
  screen.screensFile().Close();
  parts.reset();
  catalogue.CloseAll();
  databaseOpen = false;
  machine.crt.ClrScr();
}

std::vector<std::string> Frame::ScratchPadLines() {
  std::vector<std::string> lines;
  DataFile& macros = catalogue.data(kMacros);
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
  memorySaving = false;
  if (settings.ForgetDataDirectory() != platform::dos::kOk) {
    machine.crt.ClrScr();
    screen.WriteText("UNABLE TO ALTER THE CONFIGURATION FILE. CONSULT YOUR MANUAL.", 10, 12,
                     screen.Colour(colour::kNormal));
    machine.Flush();
    return false;
  }
  screen.WriteText("YOU MAY CHANGE DATA DISKS IF YOU LIKE.", 22, 12, screen.Colour(colour::kNormal));
  screen.WriteText("PRESS ANY KEY TO CONTINUE.", 28, 13, screen.Colour(colour::kNormal));
  uint8_t code = 0;
  keys.WaitAnyKey(code);
  machine.crt.ClrScr();
  restart = true;
  return true;
}

void Frame::AbortCleanUp() {
  machine.crt.ClrScr();
  screen.WriteText("HALTING THE PROGRAM. CONSULT YOUR MANUAL. PRESS A KEY...", 12, 13,
                   screen.Colour(colour::kNormal));
  uint8_t code = 0;
  keys.WaitAnyKey(code);
  output.background.AbortCleanUp();
  if (settings.loaded()) settings.SaveSettingsBlock();
  SaveScratchPad(true);
  screen.screensFile().Close();
  parts.reset();
  catalogue.CloseAll();  // a file found damaged is closed without a write
}

}  // namespace kscrib
