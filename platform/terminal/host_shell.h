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

 private:
  Backend& backend_;
};

// Runs the shell without touching the terminal: the exit status, 128 + signal number for a
// command ended by a signal, or -1 when no shell could be started.
int RunHostShell(const std::string& commandLine, const char* shellEnv);

}  // namespace platform::terminal
