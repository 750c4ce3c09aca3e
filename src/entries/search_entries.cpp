#include "entries/entry_tables.h"

namespace vellorim {

void SearchEntries() { ClearEntryTables(); }

}  // namespace vellorim
