// Counts in the tool's messages: "1 line", "2 lines".
#pragma once

#include <string>

namespace vellorim::tool {

inline std::string Counted(size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace vellorim::tool
