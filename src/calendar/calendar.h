// Calendar knowledge: month lengths, the leap rule, weekdays in the system year, names.
#pragma once

#include <string>

#include "core/records.h"

namespace vellorim {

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
