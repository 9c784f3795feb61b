/*
 * Formats the time and writes it to the top line once a minute.
 */
#include "kscrib/screen/row_clock.h"

#include "kscrib/screen/screen.h"
#include "kscrib/text/text.h"

namespace kscrib {

std::string RowClock::Text(int hour, int minute) {
  // Hours 0 and 12 both show as 12.
  int h12 = hour % 12 == 0 ? 12 : hour % 12;
  std::string out = h12 < 10 ? " " + std::to_string(h12) : std::to_string(h12);
  // The field stays 10 characters wide: 0:00 gives the rule character and "12:00 am ", 21:07 gives
  // "  9:07 pm ".
  out = (hour < 10 ? std::string(1, kDoubleRule) : std::string(" ")) + out + ":";
  out += static_cast<char>('0' + minute / 10);
  out += static_cast<char>('0' + minute % 10);
  out += hour < 12 ? " am " : " pm ";
  return out;
}

void RowClock::Tick() {
  if (suspended_) return;
  platform::DateTime now = machine_.clock.Now();
  if (now.minute == lastMinute_) return;
  lastMinute_ = now.minute;
  screen_.WriteText(Text(now.hour, now.minute), 17, 1, screen_.Colour(colour::kClock));
}

void RowClock::Restart() {
  suspended_ = false;
  ForceRedraw();
  Tick();
}

}  // namespace kscrib
