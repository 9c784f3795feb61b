// The PC speaker: Sound(hz) starts a tone, NoSound stops it; lengths come from Delay.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
};

// A speaker that makes no sound (CI, or sound switched off by the user).
class SilentSpeaker : public Speaker {
 public:
  void Sound(int) override {}
  void NoSound() override {}
};

}  // namespace platform
