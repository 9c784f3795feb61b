/*
 * Reads the realtime clock for the date and the monotonic clock for Millis and Delay, so setting
 * the host's time moves Now but neither of the others.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

DateTime SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  DateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.dayOfWeek = local.tm_wday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return d;
}

int64_t SystemClock::Millis() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SystemClock::Delay(int ms) {
  if (ms <= 0) return;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += ms / 1000;
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  // clock_nanosleep refuses a nanosecond field of a full second or more. At 10.7 s a delay of 1500
  // ms gives 11 s and 1200000000 ns, carried to 12.2 s.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace platform
