// A moment of the system clock in local time, as the host gives it.
#pragma once

namespace vellorim {

struct LocalDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  int nanosecond = 0;

  double SecondsSinceMidnight() const {
    return hour * 3600.0 + minute * 60.0 + second + nanosecond / 1e9;
  }
};

}  // namespace vellorim
