#pragma once

#include <cstdint>
#include <string_view>

namespace vellorim {

// The number of directory entries of every kind that match a DOS name ('*' and '?' allowed
// in its last component); a name without a directory is looked up in the current directory.
int16_t CountMatchingFiles(std::string_view dos_name);

}  // namespace vellorim
