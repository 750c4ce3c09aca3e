// Which lines of the local file apply to a date, one line at a time, seen through the search.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "control/read_config.h"
#include "core/records.h"
#include "entries/entry_line.h"
#include "entries/entry_search.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

struct LineCase {
  const char* name;
  // Column 1 holds the table's letter, columns 2 to 5 month and day, 6 to 9 a year or, for
  // reminders, the end of a range, column 10 the day flag, and the text follows. In
  // "B050819001Sunday" the flag 1 asks for a Sunday, so the line is used on 8 May 2022 and not in
  // 2024; it is stored with a blank in place of the flag.
  const char* line;
  int month, day, year;
  const char* found;  // "Table: stored text", or nullptr when the line is not used
};

class OneLocalLine : public ::testing::TestWithParam<LineCase> {};

// Found lists all seven tables, so a line that lands in the wrong table, or in two of them, fails
// as surely as one that is missed. The range cases show that a range never leaves its starting
// month: "R03100405 Spring" holds on 31 March but not on 1 April. An end that is before the start,
// zero, blank, negative or above 1231 leaves only the starting day.
TEST_P(OneLocalLine, AppliesOnlyWhereItShould) {
  const LineCase& c = GetParam();
  EntrySearch search;
  search.call.WriteFile("MIRAL.LCL", CrLfLines({c.line}));
  search.On(c.month, c.day, c.year);
  std::vector<std::string> expected;
  // A null leaves the list empty, so the line may not turn up in any table.
  if (c.found != nullptr) expected.push_back(c.found);
  EXPECT_EQ(Found(), expected);
}

// 8 May 2022 was a Sunday, 8 May 2024 a Wednesday.
const LineCase kLineCases[] = {
    {"MonthlyReminderOnFirstDay", "R0300     Monthly", 3, 1, 2024, "Reminders: R0300     Monthly"},
    {"MonthlyReminderOnLastDay", "R0300     Monthly", 3, 31, 2024, "Reminders: R0300     Monthly"},
    {"MonthlyReminderNotNextMonth", "R0300     Monthly", 4, 1, 2024, nullptr},
    {"MonthlyReminderNotPreviousMonth", "R0300     Monthly", 2, 1, 2024, nullptr},
    {"DayZeroOnlyForReminders", "B0300     Monthly", 3, 1, 2024, nullptr},
    {"RangeNotBeforeStart", "R03100320 Spring", 3, 9, 2024, nullptr},
    {"RangeOnStart", "R03100320 Spring", 3, 10, 2024, "Reminders: R03100320 Spring"},
    {"RangeInside", "R03100320 Spring", 3, 15, 2024, "Reminders: R03100320 Spring"},
    {"RangeOnEnd", "R03100320 Spring", 3, 20, 2024, "Reminders: R03100320 Spring"},
    {"RangeNotAfterEnd", "R03100320 Spring", 3, 21, 2024, nullptr},
    {"RangeIntoNextMonthToMonthEnd", "R03100405 Spring", 3, 31, 2024, "Reminders: R03100405 Spring"},
    {"RangeIntoNextMonthNotThere", "R03100405 Spring", 4, 1, 2024, nullptr},
    {"RangeEndingBeforeStartOnStart", "R03100305 Back", 3, 10, 2024, "Reminders: R03100305 Back"},
    {"RangeEndingBeforeStartNotAfter", "R03100305 Back", 3, 11, 2024, nullptr},
    {"RangeEndingBeforeStartNotOnEnd", "R03100305 Back", 3, 5, 2024, nullptr},
    {"RangeEndZerosOnStart", "R03100000 Once", 3, 10, 2024, "Reminders: R03100000 Once"},
    {"RangeEndZerosNoRange", "R03100000 Once", 3, 11, 2024, nullptr},
    {"RangeEndAboveLastDateNoRange", "R03101232 Once", 3, 11, 2024, nullptr},
    {"RangeEndOnLastDateOfYear", "R03101231 Rest", 3, 31, 2024, "Reminders: R03101231 Rest"},
    {"RangeEndBlanksNoRange", "R0310     Once", 3, 11, 2024, nullptr},
    {"RangeEndBlanksOnDate", "R0310     Once", 3, 10, 2024, "Reminders: R0310     Once"},
    {"RangeEndReadSkippingBlanks", "R03103 20 Spring", 3, 15, 2024, "Reminders: R03103 20 Spring"},
    {"RangeEndNegativeNoRange", "R0310-320 Once", 3, 11, 2024, nullptr},
    {"YearOnlyLinesNeedTheirDate", "B03101950 Born", 3, 11, 2024, nullptr},
    {"Births", "B05081900 Born", 5, 8, 2024, "Births: B05081900 Born"},
    {"Deaths", "D05081900 Died", 5, 8, 2024, "Deaths: D05081900 Died"},
    {"Celebrations", "H05080000 Feast", 5, 8, 2024, "Celebrations: H05080000 Feast"},
    {"Religious", "I0508     Saint", 5, 8, 2024, "Religious: I0508     Saint"},
    {"Reminders", "R0508     Call", 5, 8, 2024, "Reminders: R0508     Call"},
    {"Events", "S05081945 Event", 5, 8, 2024, "Events: S05081945 Event"},
    {"WeekdayMatchesStoredWithBlank", "B050819001Sunday", 5, 8, 2022, "Births: B05081900 Sunday"},
    {"WeekdayOtherYearNotUsed", "B050819001Sunday", 5, 8, 2024, nullptr},
    {"WeekdayWednesday", "S050819454Midweek", 5, 8, 2024, "Events: S05081945 Midweek"},
    {"DayFlagZero", "B050819000Zero", 5, 8, 2024, nullptr},
    {"DayFlagEight", "B050819008Eight", 5, 8, 2024, nullptr},
    {"DayFlagNine", "B050819009Nine", 5, 8, 2024, nullptr},
    {"DayFlagLetter", "B05081900XLetter", 5, 8, 2024, nullptr},
    {"DayFlagLowerCaseC", "B05081900cLower", 5, 8, 2024, nullptr},
    {"NineCharacters", "B05081900", 5, 8, 2024, nullptr},
    {"TenCharactersEmptyText", "B05081900 ", 5, 8, 2024, "Births: B05081900 "},
    {"LowerCaseLetter", "b05081900 Lower", 5, 8, 2024, nullptr},
    {"OtherLetter", "X05081900 Other", 5, 8, 2024, nullptr},
    {"BlankInDateKey", "B05 81900 Blank", 5, 8, 2024, nullptr},
    {"OneDigitDay", "B0581900  Short key", 5, 8, 2024, nullptr},
    {"EmptyLine", "", 5, 8, 2024, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Lines, OneLocalLine, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellorim::testing
