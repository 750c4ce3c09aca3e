// Calendar knowledge: month lengths, the leap rule, weekdays in the system year, names.
#pragma once

#include <array>
#include <string>

namespace vellorim {

struct ChosenDate {
  int Month = 0;
  int Day = 0;
  int Year = 0;
  int Weekday = 0;  // 1 Sunday .. 7 Saturday
  char WeekdayDigit = ' ';
  std::string MonthName;
  std::string DateText;  // "July 4th"
  std::string DateKey;   // "0704"
  int DateNumber = 0;    // 704
};

extern ChosenDate Date;

// Takes the year of the system date and gives February its length in that year.
void ReadSystemYear();
bool IsLeapYear(int year);
int DaysInMonth(int month);
// The weekday (1 Sunday .. 7 Saturday) of a month and day in a year.
int WeekdayOf(int month, int day, int year);
// Fills every field of Date for a month and day of Date.Year.
void DescribeDate(int month, int day);
std::string OrdinalSuffix(int day);

}  // namespace vellorim
