#include "tool_error.h"

#include <cstring>

#include "core/diversions.h"

namespace vellorim::tool {

std::string SystemMessage(int error_number) { return std::strerror(error_number); }

std::string ReadFailure(const std::string& what, int code) {
  std::string reason = code == failure_code::kPathFileAccessError ? ": not a regular file" : "";
  return "cannot read " + what + reason + " (error " + std::to_string(code) + ")";
}

}  // namespace vellorim::tool
