// Native Linux paths put together from their parts.
#pragma once

#include <string>

namespace vellorim {

// name inside directory: name itself when it is absolute or directory is empty, directory
// itself when name is empty; one "/" between them.
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace vellorim
