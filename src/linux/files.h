// File services of Linux, shared by the real host and the test host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vellorim::linux_files {

std::vector<std::string> ListDirectory(const std::string& directory);
// A regular file only (links followed): anything else fails with 75 before it is opened.
std::unique_ptr<InputFile> OpenFile(const std::string& path);
bool IsDirectory(const std::string& path);

}  // namespace vellorim::linux_files
