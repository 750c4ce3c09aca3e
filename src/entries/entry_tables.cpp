/*
 * Empties the tables before a search, slot texts included, because the display also reads the slot
 * at Count.
 */
#include <algorithm>

#include "entries/entry_tables.h"

namespace vellorim {

void ClearEntryTables() {
  auto clear = [](CategoryTable& table) {
    std::fill(table.Slots.begin(), table.Slots.end(), std::string());
    table.Count = 0;
  };
  clear(Entries.UserBirthdays);
  for (Category category : kEntryCategories) clear(Entries.Table(category));
}

}  // namespace vellorim
