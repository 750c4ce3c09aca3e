/*
 * Refills the tables for Date; clearing comes first because the readers append, and local entries
 * precede the month file's.
 */
#include "core/records.h"
#include "entries/entry_files.h"
#include "entries/entry_tables.h"
#include "platform/dos_names.h"

namespace vellorim {

void SearchEntries() {
  ClearEntryTables();
  SharedListings one_listing_per_directory;
  ReadUserBirthdays(Config.BirthdayFile);
  ReadEntryFile(Config.LocalFile);
  ReadEntryFile(MonthFileName());
}

}  // namespace vellorim
