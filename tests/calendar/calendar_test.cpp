#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

TEST(Calendar, LeapYears) {
  for (int year : {2000, 2024, 1996, 1604, 2096, 2400}) EXPECT_TRUE(IsLeapYear(year)) << year;
  for (int year : {1900, 2023, 2100, 2200, 2300, 1800}) EXPECT_FALSE(IsLeapYear(year)) << year;
}

TEST(Calendar, OrdinalSuffixFollowsTheLastDigitOnly) {
  const char* expected[] = {"",   "st", "nd", "rd", "th", "th", "th", "th", "th", "th", "th",
                            "st", "nd", "rd", "th", "th", "th", "th", "th", "th", "th", "st",
                            "nd", "rd", "th", "th", "th", "th", "th", "th", "th", "st"};
  for (int day = 1; day <= 31; ++day) EXPECT_EQ(OrdinalSuffix(day), expected[day]) << day;
}

// Weekdays count from 1 for Sunday to 7 for Saturday: 1 January 2000, a Saturday, is 7.
struct WeekdayCase {
  int year, month, day, weekday;
};

TEST(Calendar, WeekdaysOfTheDoorsFormula) {
  const WeekdayCase cases[] = {
      {2000, 1, 1, 7},   {2000, 2, 29, 3},  {2000, 3, 1, 4},   {2023, 1, 1, 1},  {2024, 2, 29, 5},
      {2024, 12, 25, 4}, {2099, 12, 31, 5}, {2100, 1, 1, 6},   {2100, 2, 28, 1}, {1801, 3, 1, 1},
      {1899, 12, 31, 1}, {1900, 3, 1, 5},   {2026, 12, 22, 3}, {2001, 1, 1, 2},
  };
  for (const WeekdayCase& c : cases) {
    EXPECT_EQ(WeekdayOf(c.month, c.day, c.year), c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Calendar, GregorianWeekdaysFromMarch2100) {
  const WeekdayCase cases[] = {{2100, 3, 1, 2}, {2200, 1, 1, 4}, {2400, 2, 29, 3}, {2401, 1, 1, 2}};
  for (const WeekdayCase& c : cases) {
    EXPECT_EQ(WeekdayOf(c.month, c.day, c.year), c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Calendar, DescribeDateFillsEveryField) {
  // Starting from an empty date keeps values left by an earlier test from satisfying the checks.
  Date = ChosenDate{};
  Date.Year = 2024;
  DescribeDate(1, 5);
  EXPECT_EQ(Date.Month, 1);
  EXPECT_EQ(Date.Day, 5);
  EXPECT_EQ(Date.Weekday, 6);
  EXPECT_EQ(Date.WeekdayDigit, '6');
  EXPECT_EQ(Date.MonthName, "January");
  EXPECT_EQ(Date.DateText, "January 5th");
  EXPECT_EQ(Date.DateKey, "0105");
  // The number is month * 100 + day, so 5 January gives 105, while the key keeps its leading zero.
  EXPECT_EQ(Date.DateNumber, 105);
  DescribeDate(12, 25);
  EXPECT_EQ(Date.DateText, "December 25th");
  EXPECT_EQ(Date.DateKey, "1225");
  EXPECT_EQ(Date.DateNumber, 1225);
  DescribeDate(3, 22);
  EXPECT_EQ(Date.DateText, "March 22nd");
  DescribeDate(5, 23);
  EXPECT_EQ(Date.DateText, "May 23rd");
}

TEST(Calendar, SystemYearSetsFebruaryForTheWholeRun) {
  CallHarness call;
  call.Install();
  call.host.now.year = 2024;
  ReadSystemYear();
  EXPECT_EQ(Date.Year, 2024);
  EXPECT_EQ(DaysInMonth(2), 29);
  call.host.now.year = 2023;
  // A second read must take February back from 29 to 28 days; the table below relies on 2023.
  ReadSystemYear();
  EXPECT_EQ(DaysInMonth(2), 28);
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) EXPECT_EQ(DaysInMonth(month), lengths[month - 1]) << month;
}

}  // namespace
}  // namespace vellorim::testing
