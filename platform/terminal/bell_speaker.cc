/*
 * Turns tone requests into rate-limited terminal bells, ringing once when a tune starts and
 * staying quiet until NoSound ends it.
 */
#include "platform/terminal/bell_speaker.h"

#include <strings.h>

namespace platform::terminal {

void BellSpeaker::Sound(int hz) {
  if (hz <= 0) {
    NoSound();
    return;
  }
  if (sounding_) return;  // the next note of the same tune
  // Set even when Beep refuses, so a tune begun too soon stays silent throughout.
  sounding_ = true;
  Beep();
}

void BellSpeaker::Beep() {
  if (!enabled_ || !ring_) return;
  const int64_t now = clock_.Millis();
  if (rang_ && now - lastMs_ < kMinIntervalMs) return;
  rang_ = true;
  lastMs_ = now;
  ring_();
}

bool SoundWanted(bool option, const char* envSound) {
  if (envSound && strcasecmp(envSound, "off") == 0) return false;
  return option;
}

}  // namespace platform::terminal
