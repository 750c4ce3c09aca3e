// The tool's import of calendar files, and taking one back.
#pragma once

#include "arguments.h"

namespace vellorim::tool {

// Builds month files from calendar files in the BSD calendar format.
int RunImport(const Arguments& arguments);
// Takes back the lines an import of the calendar files added.
int RunRemove(const Arguments& arguments);

}  // namespace vellorim::tool
