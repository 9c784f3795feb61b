// The two beeps on the machine's speaker. The error beep is rate-limited: one that follows
// the last timed beep within kBurstMs sounds its tones without the pauses, so a burst of
// refused keys (a paste into a field) never holds the program up.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace kscrib {

class Sound {
 public:
  // A timed error beep takes 100 ms; beeps closer together than this come untimed.
  static constexpr int64_t kBurstMs = 250;

  explicit Sound(platform::Machine& machine) : machine_(machine) {}

  // 896 Hz for 30 ms, 20 ms pause, 768 Hz for 30 ms, 20 ms pause.
  void ErrorBeep();
  // 896 Hz for 30 ms.
  void SingleBeep();

 private:
  platform::Machine& machine_;
  int64_t lastTimedBeep_ = -kBurstMs;  // Millis of the start of the last timed error beep
};

}  // namespace kscrib
