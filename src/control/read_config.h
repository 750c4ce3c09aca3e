// Reading the door's configuration from MIRALCON.CFG in the current directory.
#pragma once

#include "core/records.h"

namespace vellorim {

enum class ConfigOutcome { Success, ConfigMissing, ConfigWrongFormat };

// Fills Config from MIRALCON.CFG and derives the entry-file names.
ConfigOutcome ReadConfig();
// Names a missing data directory (MIRAL=) on the local screen and in the log: callers would
// otherwise see empty displays without a word to the operator. One that cannot be read
// fails with its path.
void CheckDataDirectory();

}  // namespace vellorim
