// The seven category tables that a search fills for one date (the tables themselves are
// records, core/records.h).
//   ClearEntryTables   entry_tables.cpp
//   SearchEntries      search_entries.cpp
//   ReadUserBirthdays  read_user_birthdays.cpp
//   ReadEntryFile      read_entry_file.cpp
#pragma once

#include <string_view>

#include "core/records.h"

namespace vellorim {

void ClearEntryTables();
// Clears the tables and fills them for Date from the birthday, local and month files.
void SearchEntries();
// Each reads one file named by its DOS name, when it is present, into the tables.
void ReadUserBirthdays(std::string_view dos_name);
void ReadEntryFile(std::string_view dos_name);

}  // namespace vellorim
