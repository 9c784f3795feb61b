// The user's shell: `$SHELL -c command`, or `$SHELL` on its own for an empty command, with
// /bin/sh when $SHELL is unset or cannot be started. The terminal is handed over (restored
// to the user's settings) while it runs and taken back (raw again, fully repainted) after.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/shell.h"

namespace platform::terminal {

class HostShell : public Shell {
 public:
  explicit HostShell(Backend& backend) : backend_(backend) {}
  int Run(const std::string& commandLine) override;
  void Begin() override;
  void End() override;
  void Write(const std::string& text) override;
  LineResult ReadLine(size_t max, std::string* line) override;
  int RunCommand(const std::string& line) override;

 private:
  Backend& backend_;
};

// Runs the shell without touching the terminal: the exit status, 128 + signal number for a
// command ended by a signal, or -1 when no shell could be started.
int RunHostShell(const std::string& commandLine, const char* shellEnv);

// Reads a line from fd in the terminal's own line mode; a SIGINT while waiting (Ctrl-C at the
// prompt) cancels it. UTF-8 input is turned into CP437; a character CP437 lacks makes the
// line too long to take, so that nothing typed is silently changed.
Shell::LineResult ReadShellLine(int fd, size_t max, std::string* line);

}  // namespace platform::terminal
