// A moment of the system clock in local time, as the host gives it.
#pragma once

#include <chrono>

namespace vellorim {

struct LocalDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  int nanosecond = 0;

  double SecondsSinceMidnight() const { return hour * 3600.0 + minute * 60.0 + second + nanosecond / 1e9; }
  // Seconds from an earlier moment to this one, across midnight and month ends.
  double SecondsSince(const LocalDateTime& earlier) const {
    auto day_number = [](const LocalDateTime& t) {
      return std::chrono::sys_days{std::chrono::year{t.year} / t.month / t.day}.time_since_epoch().count();
    };
    return (day_number(*this) - day_number(earlier)) * 86400.0 + SecondsSinceMidnight() -
           earlier.SecondsSinceMidnight();
  }
};

}  // namespace vellorim
