// The seven category tables that a search fills for one date.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellorim {

inline constexpr int kTableBound = 75;  // the last slot of an entry-file table

struct CategoryTable {
  std::vector<std::string> Slots;
  int Count = 0;
};

enum class Category { Births, Deaths, Celebrations, Religious, Reminders, Events };
inline constexpr std::array<Category, 6> kEntryCategories = {
    Category::Births, Category::Deaths, Category::Celebrations, Category::Religious, Category::Reminders,
    Category::Events};

struct EntryTables {
  CategoryTable UserBirthdays;
  CategoryTable Births, Deaths, Celebrations, Religious, Reminders, Events;
  // The table of the entry stored last from an entry file; outlives every search.
  std::optional<Category> LastEntryCategory;

  CategoryTable& Table(Category category);
};

extern EntryTables Entries;

// Creates the tables with their slots, empty.
void CreateEntryTables();
void ClearEntryTables();
// Clears the tables and fills them for Date from the birthday, local and month files.
void SearchEntries();
// Each reads one file named by its DOS name, when it is present, into the tables.
void ReadUserBirthdays(std::string_view dos_name);
void ReadEntryFile(std::string_view dos_name);

}  // namespace vellorim
