// What a verb of the tool is given: the arguments after its name. Each verb returns the exit
// status and throws ToolError for a usage error or what it cannot read or write.
#pragma once

#include <string>
#include <vector>

namespace vellorim::tool {

using Arguments = std::vector<std::string>;

}  // namespace vellorim::tool
