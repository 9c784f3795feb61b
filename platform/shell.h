// Running another program through the user's shell with the terminal handed over.
#pragma once

#include <string>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs commandLine through the shell (an interactive shell when empty). Returns the exit
  // status, or -1 when the shell could not be started.
  virtual int Run(const std::string& commandLine) = 0;
};

}  // namespace platform
