// The system clock: calendar date, time of day to hundredths, and Delay.
#pragma once

#include <cstdint>

namespace platform {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int dayOfWeek = 2;  // 0 = Sunday, as DOS reports it
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Milliseconds on a monotonic scale (for timeouts and rate limits).
  virtual int64_t Millis() = 0;
  // Waits ms milliseconds. Negative or zero returns at once.
  virtual void Delay(int ms) = 0;
};

// The host's clock: local time, CLOCK_MONOTONIC sleeps with absolute deadlines.
class SystemClock : public Clock {
 public:
  DateTime Now() override;
  int64_t Millis() override;
  void Delay(int ms) override;
};

}  // namespace platform
