// The search for one date: the birthday, local and month files read into the seven category
// tables (the tables themselves are records, core/records.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace vellorim {

// Clears the tables and fills them for Date from the birthday, local and month files.
void SearchEntries();
void ClearEntryTables();
// Each reads one file named by its DOS name, when it is present, into the tables.
void ReadUserBirthdays(std::string_view dos_name);
void ReadEntryFile(std::string_view dos_name);

// The month file of Date's month: the month-file prefix and the first three letters of the
// month's name, upper-cased as a whole ("C:\DATA\MIRAL.JUL").
std::string MonthFileName();
// Opens an entry file for reading when the directory search finds it; nothing when it is
// absent. A name that is found but cannot be read as a file ends the call with its failure.
std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name);

}  // namespace vellorim
