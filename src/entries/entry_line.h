// One line of an entry file or of the birthday file, in fixed columns counted from 1:
// column 1 the type letter, 2-5 the date key MMDD, 6-9 the year (or the range end of a
// reminder), 10 the day flag, 11 on the text.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/records.h"
#include "entries/entry_columns.h"
#include "platform/byte_scan.h"

namespace vellorim {

inline constexpr char kContinuationFlag = 'C';

// The type letter of each category, and the category's name in the tool's reports; in the
// order of Category.
struct CategoryLetter {
  Category category;
  char letter;
  const char* name;
};
inline constexpr std::array<CategoryLetter, 6> kCategoryLetters = {{{Category::Births, 'B', "Births"},
                                                                    {Category::Deaths, 'D', "Deaths"},
                                                                    {Category::Celebrations, 'H', "Celebrations"},
                                                                    {Category::Religious, 'I', "Religious"},
                                                                    {Category::Reminders, 'R', "Reminders"},
                                                                    {Category::Events, 'S', "Events"}}};
static_assert([] {
  for (size_t i = 0; i < kCategoryLetters.size(); ++i) {
    if (static_cast<size_t>(kCategoryLetters[i].category) != i) return false;
  }
  return true;
}());
constexpr const CategoryLetter& CategoryLetterOf(Category category) {
  return kCategoryLetters[static_cast<size_t>(category)];
}
// Birthday-file lines have the births' letter; reminders are the one category with ranges.
inline constexpr char kBirthLetter = CategoryLetterOf(Category::Births).letter;
inline constexpr char kReminderLetter = CategoryLetterOf(Category::Reminders).letter;

// Whether a line of a month file or the local file applies to Date: month, then date,
// then day flag. A line accepted through its weekday digit is stored with a blank there.
bool EntryLineApplies(std::string_view line);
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
