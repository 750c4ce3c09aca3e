// The tool's import of calendar files.
#pragma once

#include "arguments.h"

namespace vellorim::tool {

// Builds month files from calendar files in the BSD calendar format.
int RunImport(const Arguments& arguments);

}  // namespace vellorim::tool
