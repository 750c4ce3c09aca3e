/*
 * Turns an errno value into text, copying what strerror returns.
 */
#include "tool_error.h"

#include <cstring>

namespace vellorim::tool {

std::string SystemMessage(int error_number) { return std::strerror(error_number); }

}  // namespace vellorim::tool
