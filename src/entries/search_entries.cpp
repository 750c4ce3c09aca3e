#include "core/records.h"
#include "entries/entry_files.h"
#include "entries/entry_tables.h"

namespace vellorim {

void SearchEntries() {
  ClearEntryTables();
  ReadUserBirthdays(Config.BirthdayFile);
  ReadEntryFile(Config.LocalFile);
  ReadEntryFile(MonthFileName());
}

}  // namespace vellorim
