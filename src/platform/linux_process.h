// Facts about the process that the host and the serial lines both need: its descriptors and
// its environment.
#pragma once

#include <optional>
#include <string>

namespace vellorim {

bool IsOpenDescriptor(int fd);
// Both descriptors stand for the same open file (the same inode of the same device).
bool SameOpenFile(int a, int b);
std::optional<std::string> EnvironmentValue(const std::string& name);

}  // namespace vellorim
