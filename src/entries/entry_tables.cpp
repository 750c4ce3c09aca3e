#include "entries/entry_tables.h"

namespace vellorim {

EntryTables Entries;

namespace {
// The users' table has room for the 100 users a search may find and the empty slot behind them.
constexpr size_t kUserBirthdaySlots = 101;
constexpr size_t kEntrySlots = kTableBound + 1;
}  // namespace

CategoryTable& EntryTables::Table(Category category) {
  switch (category) {
    case Category::Births: return Births;
    case Category::Deaths: return Deaths;
    case Category::Celebrations: return Celebrations;
    case Category::Religious: return Religious;
    case Category::Reminders: return Reminders;
    case Category::Events: return Events;
  }
  return Events;
}

void CreateEntryTables() {
  Entries = EntryTables{};
  ClearEntryTables();
}

void ClearEntryTables() {
  Entries.UserBirthdays.Slots.assign(kUserBirthdaySlots, std::string());
  Entries.UserBirthdays.Count = 0;
  for (Category category : kEntryCategories) {
    CategoryTable& table = Entries.Table(category);
    table.Slots.assign(kEntrySlots, std::string());
    table.Count = 0;
  }
}

}  // namespace vellorim
