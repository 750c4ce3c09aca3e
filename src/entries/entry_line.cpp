#include "entries/entry_line.h"

#include "calendar/calendar.h"
#include "core/read_number.h"
#include "entries/entry_columns.h"

namespace vellorim {
namespace {

constexpr size_t kShortestEntryLine = kEntryTextColumn - 1;
constexpr int kLastRangeEnd = 1231;

bool MonthMatches(std::string_view line) {
  return line.size() >= 3 && ColumnsOf(line, 2, 3) == std::string_view(Date.DateKey).substr(0, 2);
}

bool DateKeyMatches(std::string_view line) {
  return line.size() >= 5 && ColumnsOf(line, 2, 5) == Date.DateKey;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Four digits, as nearly every line writes its fields, read at once: the value ReadNumber
// gives them.
int32_t FieldValue(std::string_view field) {
  if (field.size() == 4 && IsDigit(field[0]) && IsDigit(field[1]) && IsDigit(field[2]) && IsDigit(field[3])) {
    return (field[0] - '0') * 1000 + (field[1] - '0') * 100 + (field[2] - '0') * 10 + (field[3] - '0');
  }
  return RoundedToNearest(ReadNumber(field));
}

bool DateMatches(std::string_view line) {
  if (line[0] != 'R') return DateKeyMatches(line);
  if (ColumnsOf(line, 4, 5) == "00") return true;  // every day of the month
  int32_t range_end = FieldValue(ColumnsOf(line, 6, 9));
  if (range_end < 1 || range_end > kLastRangeEnd) return DateKeyMatches(line);
  if (FieldValue(ColumnsOf(line, 2, 5)) > Date.DateNumber) return false;
  // A range that ends before its date applies on its start date alone.
  return range_end >= Date.DateNumber || DateKeyMatches(line);
}

bool DayFlagMatches(std::string_view line) {
  char flag = DayFlagOf(line);
  return flag == ' ' || flag == kContinuationFlag || flag == Date.WeekdayDigit;
}

}  // namespace

// A flag of several bytes (a UTF-8 character) is none of the flags: its first byte is no ASCII.
char DayFlagOf(std::string_view line) {
  std::string_view flag = ColumnsOf(line, kDayFlagColumn, kDayFlagColumn);
  return flag.empty() ? '\0' : flag.front();
}

bool EntryLineApplies(std::string_view line) {
  // The month comes first: most lines of a file fail there, before anything else is read.
  return MonthMatches(line) && HasColumn(line, kShortestEntryLine) && DateMatches(line) && DayFlagMatches(line);
}

bool EntryColumnsApply(std::string_view head) {
  std::string_view columns = head.substr(0, kShortestEntryLine);
  // Most lines fail the rule; of those that pass, one with a line end among the columns is
  // too short. (A plain loop: find_first_of would look each byte up in the set it is given.)
  // Bytes beyond ASCII there may be characters of several bytes, whose columns only the
  // whole line tells: the line is left to EntryLineApplies.
  bool ascii = true;
  for (char c : columns) {
    if (c == '\r' || c == '\n') return false;
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  return !ascii || EntryLineApplies(columns);
}

LineMarks EntryLineMarks() {
  return {LineMark{4, std::string_view(Date.DateKey).substr(2, 2)}, LineMark{1, "R"}};
}

LineMarks BirthdayLineMarks() {
  LineMark day{4, std::string_view(Date.DateKey).substr(2, 2)};
  return {day, day};
}

bool BirthdayLineApplies(std::string_view line) {
  return !line.empty() && line[0] == 'B' && DateKeyMatches(line);
}

std::optional<Category> CategoryOfLetter(char letter) {
  switch (letter) {
    case 'B': return Category::Births;
    case 'D': return Category::Deaths;
    case 'H': return Category::Celebrations;
    case 'I': return Category::Religious;
    case 'R': return Category::Reminders;
    case 'S': return Category::Events;
    default: return std::nullopt;
  }
}

}  // namespace vellorim
