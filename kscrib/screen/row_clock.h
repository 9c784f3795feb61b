// The clock on the top line: the time at column 17, row 1, redrawn when the minute changes,
// suspended while a pop-up window or a last-resort screen is shown.
#pragma once

#include <string>

#include "platform/machine.h"

namespace kscrib {

class Screen;

class RowClock {
 public:
  RowClock(platform::Machine& machine, Screen& screen) : machine_(machine), screen_(screen) {}

  // Unless suspended: writes the time when the minute differs from the one last shown.
  void Tick();
  // Clears the suspension, forces a redraw and ticks.
  void Restart();
  void Stop() { suspended_ = true; }
  // Clears the suspension; the next tick redraws.
  void Resume() {
    suspended_ = false;
    ForceRedraw();
  }
  bool Suspended() const { return suspended_; }
  void ForceRedraw() { lastMinute_ = 100; }
  // The 10-character clock field for a time of day.
  static std::string Text(int hour, int minute);

 private:
  platform::Machine& machine_;
  Screen& screen_;
  bool suspended_ = false;
  int lastMinute_ = 100;
};

}  // namespace kscrib
