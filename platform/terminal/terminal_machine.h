// Folder platform/terminal/ (library platform_terminal): the real back end.
//
// Runs a program on the real terminal: raw termios, the alternate screen, video memory drawn
// by difference, terminal input decoded into BIOS key events, the bell as the speaker, the
// printer port and the shell of the host. The terminal is restored on every way out.
#pragma once

#include <functional>
#include <string>

#include "platform/machine.h"

namespace platform::terminal {

struct Options {
  int escTimeoutMs = 50;  // how long a lone Esc waits for the rest of a sequence
  bool sound = true;      // the bell for Sound(); off: silent
};

// Sets the terminal up, builds a Machine over it, calls program, restores the terminal and
// returns the program's exit code. When standard input or output is not a terminal it prints
// a message on standard error and returns 1 without calling program.
int RunOnTerminal(const std::function<int(Machine&)>& program, const Options& options = {});

}  // namespace platform::terminal
