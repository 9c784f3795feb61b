// The BIOS keyboard: a type-ahead buffer of key events, KeyPressed and ReadKey as the CRT
// library gave them (ReadKey returns 0 and then the scan code for an extended key), and the
// shift flags of the event read last.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/backend.h"
#include "platform/key_event.h"
#include "platform/video.h"

namespace platform {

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

  // BIOS shift flags (0040:0017) as of the event read last: bit 2 is Ctrl.
  uint8_t ShiftFlags() const { return lastCtrl_ ? 0x04 : 0x00; }
  bool CtrlDown() const { return lastCtrl_; }

  // Puts an event into the buffer as if typed.
  void Push(const KeyEvent& e);
  // Discards every waiting key, typed-ahead input not yet decoded included.
  void Flush();

 private:
  void Pump(int timeoutMs);

  Backend& backend_;
  VideoMemory& video_;
  std::deque<KeyEvent> buffer_;
  bool pendingScan_ = false;
  uint8_t scan_ = 0;
  bool lastCtrl_ = false;
};

}  // namespace platform
