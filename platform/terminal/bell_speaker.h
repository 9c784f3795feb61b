// The PC speaker on a terminal: the terminal bell is the only portable sound, with neither
// pitch nor length. One BEL per beep or tune (a tune is a run of Sound calls without NoSound
// between them), at most one every kMinIntervalMs. Delay keeps its timing whether or not a
// sound is made, so the program behaves the same silent.
//
// Silent when switched off: Options.sound false, or KSCRIB_SOUND=off in the environment.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/speaker.h"

namespace platform::terminal {

class BellSpeaker : public Speaker {
 public:
  static constexpr int kMinIntervalMs = 250;

  // ring writes one BEL to the terminal.
  BellSpeaker(std::function<void()> ring, Clock& clock, bool enabled)
      : ring_(std::move(ring)), clock_(clock), enabled_(enabled) {}

  void Sound(int hz) override;
  void NoSound() override { sounding_ = false; }
  // One bell now, subject to the same rate limit (a dropped character, a refused key).
  void Beep();

  bool enabled() const { return enabled_; }

 private:
  std::function<void()> ring_;
  Clock& clock_;
  bool enabled_;
  bool sounding_ = false;
  bool rang_ = false;
  int64_t lastMs_ = 0;
};

// Whether the bell may sound: the option, unless KSCRIB_SOUND is "off" (any case).
bool SoundWanted(bool option, const char* envSound);

}  // namespace platform::terminal
