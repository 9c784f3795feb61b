// The device behind the emulated PC: where video memory is shown and key events come from.
// The terminal back end draws on a real terminal; the headless one serves tests.
#pragma once

#include <deque>

#include "platform/key_event.h"
#include "platform/video.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Brings the visible screen in line with video memory (only what changed).
  virtual void Show(const VideoMemory& video) = 0;

  // Waits up to timeoutMs (0: do not wait, -1: until input arrives) for input and appends the
  // key events it decodes. Returns true when at least one event was appended.
  virtual bool WaitInput(int timeoutMs, std::deque<KeyEvent>& into) = 0;

  // Throws away input that has arrived but not been decoded yet (type-ahead).
  virtual void DiscardInput() {}

  // One audible signal (a terminal bell); the back end may rate-limit or silence it.
  virtual void Bell() {}

  // Characters typed that code page 437 lacks (dropped, with a bell) since the last call: a
  // field where such a letter matters (a directory name) is refused rather than taken
  // without it.
  virtual int TakeDroppedCharacters() { return 0; }

  // The end signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT; SIGHUP too when the terminal hangs up)
  // that asks the program to close, 0 for none. While one is pending WaitInput does not wait.
  virtual int StopSignal() { return 0; }
  // The program has begun its orderly close after a stop signal: further end signals are
  // ignored, and a close that does not finish in a few seconds ends the run anyway.
  virtual void BeginClosing() {}

  // Hands the device to another program (a shell) and takes it back afterwards.
  virtual void Release() {}
  virtual void Reclaim() {}
};

}  // namespace platform
