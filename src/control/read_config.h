// Reading the door's configuration from MIRALCON.CFG in the current directory.
#pragma once

#include "core/records.h"

namespace vellorim {

enum class ConfigOutcome { Success, ConfigMissing, ConfigWrongFormat };

// Fills Config from MIRALCON.CFG and derives the entry-file names.
ConfigOutcome ReadConfig();

}  // namespace vellorim
