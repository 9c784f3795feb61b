/*
 * Plays tones by switching the speaker on and off around delays.
 */
#include "kscrib/screen/sound.h"

namespace kscrib {

void Sound::ErrorBeep() {
  auto& s = machine_.speaker;
  const int64_t now = machine_.clock.Millis();
  const bool timed = now - lastTimedBeep_ >= kBurstMs;
  const auto pause = [&](int ms) {
    if (timed) machine_.Delay(ms);
  };
  // Untimed beeps leave this alone, so steady beeping still gets a timed beep once 250 ms have
  // passed.
  if (timed) lastTimedBeep_ = now;
  s.Sound(896);
  pause(30);
  s.NoSound();
  pause(20);
  s.Sound(768);
  pause(30);
  s.NoSound();
  pause(20);
}

void Sound::SingleBeep() {
  machine_.speaker.Sound(896);
  machine_.Delay(30);
  machine_.speaker.NoSound();
}

}  // namespace kscrib
