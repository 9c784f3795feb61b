// Folder platform/ (library platform): the PC the programs were written for, on Linux, and
// nothing of genealogy: video memory, console, keyboard, clock, speaker, printer port,
// DOS-style files and errors, the code page 437 tables (cp437.h), paths (paths.h).
//
// The emulated PC as the programs see it: video memory, the CRT console and the keyboard,
// over a back end, a clock, a speaker, a printer port, the files and a shell.
#pragma once

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace platform {

class Machine {
 public:
  Machine(Backend& backend, Clock& clock, Speaker& speaker, PrinterPort& printer,
          FileSystem& files, Shell& shell);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Shows the screen, then waits (the screen is current during every pause).
  void Delay(int ms);
  // Shows what changed in video memory now.
  void Flush() { backend.Show(video); }
  // A short tone through the speaker (BEL written to the console).
  void Bell();

  VideoMemory video;
  Crt crt;
  Keyboard keyboard;
  Backend& backend;
  Clock& clock;
  Speaker& speaker;
  PrinterPort& printer;
  FileSystem& files;
  Shell& shell;
};

}  // namespace platform
