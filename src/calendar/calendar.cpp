/*
 * Works out weekdays, month lengths and the texts of a date, and leaves the chosen date in the
 * shared Date record. ReadSystemYear has to run before February's length is relied on, because
 * DaysInMonth only looks up the table it adjusts. DescribeDate takes the year from Date and picks
 * the weekday formula through WeekdayOf.
 */
#include <cmath>
#include <cstdio>

#include "calendar/calendar.h"
#include "platform/host.h"

namespace vellorim {
namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Up to February 2100 the door's own formula; its century terms stop following the
// Gregorian calendar from March 2100, where the Gregorian weekday takes over.
int DoorWeekday(int m, int d, int y) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (m <= 2) {
    m += 12;
    y -= 1;
  }
  const float factor = 2.59f;
  long x = static_cast<long>(std::floor(1.25 * y)) + (y < 1900 ? 1 : 0) + (y > 2000 ? (y - 2000) / 100 : 0) +
           static_cast<long>(std::floor(factor * static_cast<float>(m - 2)));
  long t = x + d;
  // Subtracting 1 before the division keeps the result in 1 to 7 instead of 0 to 6. July 4, 2024:
  // x = 2530 + 12 = 2542, t = 2546, and 2546 - 7 * 363 = 5, Thursday.
  return static_cast<int>(t - 7 * static_cast<long>(std::floor((t - 1) / 7.0)));
}

// Zeller's congruence for the Gregorian calendar, turned to 1 Sunday .. 7 Saturday.
int GregorianWeekday(int m, int d, int y) {
  if (m <= 2) {
    m += 12;
    y -= 1;
  }
  int h = (d + (13 * (m + 1)) / 5 + y + y / 4 - y / 100 + y / 400) % 7;  // 0 Saturday
  // March 1, 2100 has h = 2620 % 7 = 2, which turns into 2, Monday.
  return (h + 6) % 7 + 1;
}

}  // namespace

bool IsLeapYear(int year) {
  if (year >= 2400) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year == 2000;
}

int DaysInMonth(int month) { return MonthLengths.at(month - 1); }

void ReadSystemYear() {
  Date.Year = TheHost().Now().year;
  MonthLengths[1] = IsLeapYear(Date.Year) ? 29 : 28;
}

int WeekdayOf(int month, int day, int year) {
  bool from_march_2100 = year > 2100 || (year == 2100 && month >= 3);
  return from_march_2100 ? GregorianWeekday(month, day, year) : DoorWeekday(month, day, year);
}

std::string OrdinalSuffix(int day) {
  switch (day % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

void DescribeDate(int month, int day) {
  Date.Month = month;
  Date.Day = day;
  Date.Weekday = WeekdayOf(month, day, Date.Year);
  Date.WeekdayDigit = static_cast<char>('0' + Date.Weekday);
  // The month indexes the table unchecked, so callers must pass 1 to 12.
  Date.MonthName = kMonthNames[month - 1];
  Date.DateText = Date.MonthName + " " + std::to_string(day) + OrdinalSuffix(day);
  char key[8];
  std::snprintf(key, sizeof key, "%02d%02d", month, day);
  Date.DateKey = key;
  Date.DateNumber = month * 100 + day;
}

}  // namespace vellorim
