// Reading the door's configuration: MIRALCON.CFG in the current directory, or the file that
// --config or VELLORIM_CONFIG names.
#pragma once

#include <string>

#include "core/records.h"

namespace vellorim {

enum class ConfigOutcome { Success, ConfigMissing, ConfigWrongFormat };

inline constexpr char kConfigFileName[] = "MIRALCON.CFG";

// Fills Config from the file (by default MIRALCON.CFG in the current directory) and derives
// the entry-file names. A file missing, or a data path it cannot take, is named in the log:
// the directory searched, the line of the file.
ConfigOutcome ReadConfig(const std::string& config_file = kConfigFileName);
// Names a missing data directory (MIRAL=) on the local screen and in the log: callers would
// otherwise see empty displays without a word to the operator. One that cannot be read
// fails with its path.
void CheckDataDirectory();

}  // namespace vellorim
