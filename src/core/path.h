// Native Linux paths put together from their parts.
#pragma once

#include <string>
#include <string_view>

namespace vellorim {

// name inside directory: name itself when it is absolute or directory is empty, directory
// itself when name is empty; one "/" between them.
std::string JoinPath(const std::string& directory, const std::string& name);

// The directory a path names its file in: "." for a bare name, "/" for a name at the root.
std::string DirectoryOf(const std::string& path);

// The last part of a path, after its last "/".
std::string_view FileNameOf(std::string_view path);

}  // namespace vellorim
