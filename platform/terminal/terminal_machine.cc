/*
 * Checks that both standard streams are a terminal, starts the back end, and builds the clock,
 * speaker, printer, files and shell that the Machine handed to the program refers to. Once the
 * program returns or is stopped, the printer is finished, the terminal restored and the final
 * screen text written, in that order.
 */
#include "platform/terminal/terminal_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/posix_files.h"
#include "platform/terminal/bell_speaker.h"
#include "platform/terminal/final_screen.h"
#include "platform/printer_target.h"
#include "platform/terminal/host_shell.h"
#include "platform/terminal/terminal_backend.h"

namespace platform::terminal {

int RunOnTerminal(const std::function<int(Machine&)>& program, const Options& options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "This program runs on a terminal: standard input and output must be one.\n");
    return 1;
  }
  TerminalBackend backend(STDIN_FILENO, STDOUT_FILENO, options);
  std::string error;
  if (!backend.Start(&error)) {
    std::fprintf(stderr, "Cannot use the terminal: %s\n", error.c_str());
    return 1;
  }
  SystemClock clock;
  BellSpeaker speaker([] { (void)!write(STDOUT_FILENO, "\a", 1); }, clock,
                      SoundWanted(options.sound, std::getenv("KSCRIB_SOUND")));
  backend.SetBell([&speaker] { speaker.Beep(); });
  PrinterTarget printer(PrinterTarget::TargetFromEnvironment());
  PosixFileSystem files;
  HostShell shell(backend);
  Machine machine(backend, clock, speaker, printer, files, shell);
  int rc = 0;
  // A stop by SIGTERM, signal 15, gives 143, as shells report it.
  try {
    rc = program(machine);
  } catch (const StopRequested& stop) {
    // A program with nothing to save ends at the key wait; the exit status tells the signal.
    rc = 128 + stop.signal;
  }
  printer.Finish(5000);
  backend.Stop();
  const std::string last = FinalScreenText(machine.video);
  // Written only after Stop, since text sent to the alternate screen would vanish with it.
  if (!last.empty()) (void)!write(STDOUT_FILENO, last.data(), last.size());
  return rc;
}

}  // namespace platform::terminal
