#include "entries/entry_line.h"

#include <algorithm>
#include <cstring>

#include "calendar/calendar.h"
#include "core/read_number.h"

namespace vellorim {
namespace {

constexpr size_t kShortestEntryLine = kDayFlagColumn;
constexpr int kRangeEndBound = 1231;

// The part of Date's key that a field within the date key holds.
std::string_view DateKeyPart(EntryField field) {
  return std::string_view(Date.DateKey).substr(field.first - kDateKeyField.first, field.last - field.first + 1);
}

LineMark DayMark() { return {kDayField.first, DateKeyPart(kDayField)}; }

bool MonthMatches(std::string_view line) {
  return line.size() >= kMonthField.last && FieldOf(line, kMonthField) == DateKeyPart(kMonthField);
}

bool DateKeyMatches(std::string_view line) {
  return line.size() >= kDateKeyField.last && FieldOf(line, kDateKeyField) == Date.DateKey;
}

// Digits alone, as nearly every line writes its fields, read at once: the value ReadNumber
// gives them.
int32_t FieldValue(std::string_view field) {
  if (std::optional<int32_t> digits = ReadDecimalDigits(field)) return *digits;
  return RoundedToNearest(ReadNumber(field));
}

bool DateMatches(std::string_view line) {
  if (line[kTypeColumn - 1] != kReminderLetter) return DateKeyMatches(line);
  if (FieldOf(line, kDayField) == "00") return true;  // every day of the month
  int32_t range_end = FieldValue(FieldOf(line, kYearField));
  if (range_end < 1 || range_end > kRangeEndBound) return DateKeyMatches(line);
  if (FieldValue(FieldOf(line, kDateKeyField)) > Date.DateNumber) return false;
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

LineMarks EntryLineMarks() { return {DayMark(), LineMark{kTypeColumn, std::string_view(&kReminderLetter, 1)}}; }

LineMarks BirthdayLineMarks() {
  LineMark day = DayMark();
  return {day, day};
}

bool BirthdayLineApplies(std::string_view line) {
  return !line.empty() && line[kTypeColumn - 1] == kBirthLetter && DateKeyMatches(line);
}

std::optional<Category> CategoryOfLetter(char letter) {
  for (const CategoryLetter& entry : kCategoryLetters) {
    if (entry.letter == letter) return entry.category;
  }
  return std::nullopt;
}

}  // namespace vellorim
