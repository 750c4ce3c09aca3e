// Calendar files in the BSD calendar format, as Debian's calendar package ships them: a date,
// a tab and the text; lines that begin with a tab continue the text before; /* */ comments,
// preprocessor lines (#include, #ifndef, #define, ...) and settings (LANG=, Easter=) are
// not entries. Dates: MM/DD, "Mon DD", "DD Mon", and a weekday of the month ("11/ThuFourth",
// "05/MonLast", "Nov Thu+4", "May Mon-1"). Dates marked variable ("MM/DD*"), relative to
// Easter or the moon, or with an offset from a weekday are read but cannot be kept.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellorim::tool {

struct DayOfMonth {
  int month = 0;
  int day = 0;
};

// The ordinal-th given weekday of the month (1 to 5); the last, second last ... for -1 to -4.
struct WeekdayOfMonth {
  int month = 0;
  int weekday = 0;  // 1 Sunday .. 7 Saturday
  int ordinal = 0;
};

// Why an item cannot become an entry line.
enum class Unkept { EasterRelative, MoonRelative, Variable, Unreadable, TooLong };

using CalendarDate = std::variant<DayOfMonth, WeekdayOfMonth, Unkept>;

struct CalendarItem {
  CalendarDate date;
  std::string text;  // as in the file (UTF-8), continuation lines joined by one blank
  int line = 0;      // where it starts in the file
};

struct CalendarFile {
  std::vector<CalendarItem> items;
  int includes = 0;  // #include lines, which are not followed
};

// Reads a calendar file, each line up to the door's bound; ToolError when it cannot be read
// or is no calendar file (not a regular file, or too large for one).
CalendarFile ReadCalendarFile(const std::string& path);

// The date in the field before the tab. easter_names are the names that mean Easter, in lower case.
CalendarDate ParseCalendarDate(std::string_view field, const std::vector<std::string>& easter_names);

}  // namespace vellorim::tool
