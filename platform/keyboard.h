// The BIOS keyboard: a type-ahead buffer of key events, KeyPressed and ReadKey as the CRT
// library gave them (ReadKey returns 0 and then the scan code for an extended key), and the
// shift flags of the event read last.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>

#include "platform/backend.h"
#include "platform/key.h"
#include "platform/key_event.h"
#include "platform/video.h"

namespace platform {

// Thrown by the key wait when an end signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, a hangup)
// asks the program to close: a form that is open ends as its save key would end it, and the
// program closes in order without questions. Every later key wait throws it again, so no
// question can hold the close up.
struct StopRequested : std::exception {
  explicit StopRequested(int sig) : signal(sig) {}
  const char* what() const noexcept override { return "stop signal"; }
  int signal;
};

class Keyboard {
 public:
  // Type-ahead beyond this many events (a huge paste) is dropped.
  static constexpr size_t kBufferLimit = 8192;

  Keyboard(Backend& backend, VideoMemory& video) : backend_(backend), video_(video) {}

  // True when a key (or the second half of an extended key) is waiting. Does not block.
  bool KeyPressed();
  // Waits up to ms for a key, showing the screen first; true when one is waiting.
  bool WaitKey(int ms);
  // Reads one character: the ASCII code, or 0 followed by the scan code at the next call.
  uint8_t ReadKey();
  // Reads one whole BIOS event (INT 16h, function 0).
  KeyEvent ReadEvent();
  // Reads one key whole: a character (control characters included) or an extended key.
  Key ReadTypedKey();

  // BIOS shift flags (0040:0017) as of the event read last: bit 2 is Ctrl.
  uint8_t ShiftFlags() const { return lastCtrl_ ? 0x04 : 0x00; }
  bool CtrlDown() const { return lastCtrl_; }

  // Puts an event into the buffer as if typed.
  void Push(const KeyEvent& e);
  // Discards every waiting key, typed-ahead input not yet decoded included.
  void Flush();

  // The paste the event read last came from (0: typed).
  uint16_t LastPaste() const { return lastPaste_; }
  // Ends a paste: its keys still waiting, and any that arrive later, are dropped. True when
  // some were waiting.
  bool EndPaste(uint16_t paste);

  // The pending end signal, 0 for none.
  int StopSignal() { return backend_.StopSignal(); }

 private:
  void Pump(int timeoutMs);
  // Throws StopRequested when an end signal is pending; the first time, the back end is told
  // that the close has begun.
  void CheckStop();
  // Drops the waiting keys of the paste that was ended.
  void DropEndedPaste();

  Backend& backend_;
  VideoMemory& video_;
  std::deque<KeyEvent> buffer_;
  bool pendingScan_ = false;
  uint8_t scan_ = 0;
  bool lastCtrl_ = false;
  uint16_t lastPaste_ = 0;
  uint16_t endedPaste_ = 0;
};

}  // namespace platform
