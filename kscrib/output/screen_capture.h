// Copies of the screen and typed lines: the whole screen to today's text file (as it is, or
// converted to plain characters), the whole screen converted to the output channel, and free
// lines typed straight to the output channel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kscrib/entry/line_editor.h"
#include "kscrib/output/output_channel.h"

namespace kscrib {

// The plain character for a screen cell: blanks for attribute 0 and control characters,
// printable ASCII as it is, guillemets as < and >, horizontal single and double rules as
// - and =, 127-173 as *, the other graphics as | (for the printer, 224 and up as *).
char PlainChar(uint8_t ch, uint8_t attr, bool forPrinter);
// One screen row (80 cells of character and attribute) as an 80-character line.
std::string CapturedRow(const uint8_t* cells, bool converted, bool forPrinter);

class ScreenCapture {
 public:
  // The free bytes a capture to today's text file needs.
  static constexpr int64_t kFreeSpaceNeeded = 4000;

  ScreenCapture(KeyReader& keys, FileOpener& opener, OutputChannel& channel)
      : keys_(keys), opener_(opener), channel_(channel) {}

  // Alt-F9 (as it is) and Ctrl-F9 (converted). A capture keeps today's text file at the end
  // of the run (keep is set). With too little room on the data directory's file system it
  // only beeps. The lines are written in the encoding given.
  void ToTodayText(TextFileVar& today, bool& keep, bool converted, Key& code,
                   TextEncoding encoding = TextEncoding::kCp437);
  // Shift-F9: the screen converted, to the output channel, as one job.
  void ToPrinter(Key& code);
  // Shift-F1: lines typed in a field on row 12 go to the output channel, after the normal
  // margin, until F10. hotKeysOff(true) disables the hot keys meanwhile.
  void TypingToPrinter(LineEditor& editor, EntryContext& entry,
                       const std::function<void(bool)>& hotKeysOff, int margin, Key& code);

 private:
  // Saves the screen into the work buffer and shows the notice in rows 2-4.
  void Begin(const char* notice);
  void End(Key& code);

  KeyReader& keys_;
  FileOpener& opener_;
  OutputChannel& channel_;
};

}  // namespace kscrib
