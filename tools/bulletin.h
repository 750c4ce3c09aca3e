// The tool's bulletin for a board's logon.
#pragma once

#include "arguments.h"

namespace vellorim::tool {

// Writes the display of a date (today unless given) as a file a board shows at logon.
int RunBulletin(const Arguments& arguments);

}  // namespace vellorim::tool
