// A failure of the operator's tool that ends it with exit status 2 and a message naming what
// went wrong: a usage error, a directory or file that cannot be read or written.
#pragma once

#include <stdexcept>
#include <string>

namespace vellorim::tool {

class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

// Arguments the tool cannot take; the usage follows the message.
class UsageError : public ToolError {
 public:
  using ToolError::ToolError;
};

// The message of an errno value, for ToolError texts.
std::string SystemMessage(int error_number);

// "cannot read WHAT (error N)" for a door failure of that code; the reason too where the
// code tells it (75: what was read is no regular file, which the door never reads).
std::string ReadFailure(const std::string& what, int code);

}  // namespace vellorim::tool
