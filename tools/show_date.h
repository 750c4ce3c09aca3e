// The tool's view of one date.
#pragma once

#include "arguments.h"

namespace vellorim::tool {

// What a caller sees for one date, without paging.
int RunShow(const Arguments& arguments);

}  // namespace vellorim::tool
