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

  // The program's own shell session: from Begin to End the terminal is handed over in its
  // normal mode, text is written to it and lines are read from it in its own line editing.
  enum class LineResult { kLine, kTooLong, kCancelled, kEnd };
  virtual void Begin() = 0;
  virtual void End() = 0;
  // CP437 text, "\n" for a line end.
  virtual void Write(const std::string& text) = 0;
  // One line of at most max characters (CP437): kTooLong for a longer one (nothing is cut),
  // kCancelled for Ctrl-C, kEnd when the terminal has no more input.
  virtual LineResult ReadLine(size_t max, std::string* line) = 0;
  // Runs line through the user's shell during a session (KSCRIB_SHELL=1 in its environment);
  // the exit status, or -1 when the shell could not be started.
  virtual int RunCommand(const std::string& line) = 0;
};

}  // namespace platform
