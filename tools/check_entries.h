// The tool's check of the entry files.
#pragma once

#include "arguments.h"

namespace vellorim::tool {

// Lists every line of the entry files that can never be shown, and why. 1 when it listed any.
int RunCheck(const Arguments& arguments);

}  // namespace vellorim::tool
