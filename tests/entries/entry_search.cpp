#include "entries/entry_search.h"

#include <utility>

#include "calendar/calendar.h"
#include "control/read_config.h"
#include "entries/search_entries.h"

namespace vellorim::testing {

EntrySearch::EntrySearch() { call.Install(); }

void EntrySearch::On(int month, int day, int year) {
  Date.Year = year;
  DescribeDate(month, day);
  SearchEntries();
}

// The slot at Count can hold text as well, but it is left out here.
std::vector<std::string> Listed(const CategoryTable& table) {
  return std::vector<std::string>(table.Slots.begin(), table.Slots.begin() + table.Count);
}

std::vector<std::string> Found() {
  const std::pair<const char*, const CategoryTable*> tables[] = {
      {"Users", &Entries.UserBirthdays}, {"Births", &Entries.Births},
      {"Deaths", &Entries.Deaths},       {"Celebrations", &Entries.Celebrations},
      {"Religious", &Entries.Religious}, {"Reminders", &Entries.Reminders},
      {"Events", &Entries.Events}};
  std::vector<std::string> found;
  for (const auto& [name, table] : tables) {
    for (const std::string& entry : Listed(*table)) found.push_back(std::string(name) + ": " + entry);
  }
  return found;
}

}  // namespace vellorim::testing
