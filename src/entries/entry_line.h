// One line of an entry file or of the birthday file, in fixed columns counted from 1:
// column 1 the type letter, 2-5 the date key MMDD, 6-9 the year (or the range end of a
// reminder), 10 the day flag, 11 on the text.
#pragma once

#include <optional>
#include <string_view>

#include "entries/entry_tables.h"
#include "platform/byte_scan.h"

namespace vellorim {

inline constexpr size_t kEntryTextColumn = 11;
inline constexpr size_t kDayFlagColumn = 10;
inline constexpr char kContinuationFlag = 'C';

// Whether a line of a month file or the local file applies to Date: month, then date,
// then day flag. A line accepted through its weekday digit is stored with a blank there.
bool EntryLineApplies(std::string_view line);
// The same told from the first bytes of a line where they lie in the file, which may run on
// past its end: the rule reads only the first ten columns, so a line is judged before it is
// cut out. BirthdayLineApplies, which reads the first five, takes such bytes as they are.
bool EntryColumnsApply(std::string_view head);
// Whether a birthday-file line applies to Date: "B" and the date key.
bool BirthdayLineApplies(std::string_view line);

// Marks that every line applying to Date holds, so that a file is searched for them instead
// of being judged line by line. An entry line holds Date's day in columns 4-5, or is a
// reminder (R in column 1), which may apply on the days of a range.
LineMarks EntryLineMarks();
// A birthday line holds Date's day in columns 4-5.
LineMarks BirthdayLineMarks();

// The day flag of a line; a zero character for a line of fewer than ten columns.
char DayFlagOf(std::string_view line);
// The table a type letter feeds; none for any other character.
std::optional<Category> CategoryOfLetter(char letter);

}  // namespace vellorim
